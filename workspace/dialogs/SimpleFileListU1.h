#pragma once
// "Create simple list of files": the paths of the files below a folder whose names match
// a mask, shown in the result box, where the user may still edit them before OK.

#include "DialogBase.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

class TSimpleFileListForm : public TDialogForm {
    Q_OBJECT
public:
    explicit TSimpleFileListForm(QWidget* parent);

    QLabel* Label1;
    QComboBox* ComboBox1; // the file-name mask
    QPushButton* Button4; // "Start": the search
    QLabel* Label2;
    QComboBox* ComboBox2; // the location: the folder to search
    QPushButton* Button1; // "...": the folder chooser
    QCheckBox* CheckBox1; // "Include subfolders"
    QLabel* Label3;
    QPlainTextEdit* Memo1; // the result, one path a line
    QLabel* Label4;        // the count of files found
    QPushButton* Button2;  // OK: enabled by "Start"
    QPushButton* Button3;  // Cancel

    /// "...": the folder chooser, starting at the location when it names a folder; the
    /// chosen folder, ending with "/", becomes the location.
    void Button1Click();
    /// "Start": the search; the paths fill the result box, the count the label; OK enabled.
    void Button4Click();

protected:
    /// The count reads "0 files found", the result box is empty and OK disabled; the mask,
    /// the location and "Include subfolders" stay as last used.
    void FormShow() override;

private:
    void ShowCount(const QString& text);
};

extern QPointer<TSimpleFileListForm> SimpleFileListForm;
