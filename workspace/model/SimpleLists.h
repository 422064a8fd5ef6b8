#pragma once
// The list-creation dialogs without their window: the number sequence and the folder a
// location names.

#include "Classes.h"

#include <string>

/// count numbers from first on, each step second - first apart, one item each, in decimal
/// without separators. A count of 0 or 1 gives the first number alone.
TStringList NumberSequence(int first, int second, int count);

/// location with "/" added when it is not empty and does not end with one, so that a
/// search starts inside the folder it names.
std::string WithFinalSeparator(std::string location);
