// shellhop TARGET [PARAMETERS]
//
// Opens a document, folder or address with the desktop's default application, or starts a
// program with PARAMETERS as its arguments, then ends at once. It prints nothing and ends with
// exit code 0 whatever happens; a target that cannot be opened is simply not opened.

#include <gio/gio.h>

#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

void dropMessage(const gchar*, GLogLevelFlags, const gchar*, gpointer) {}

GLogWriterOutput dropStructuredMessage(GLogLevelFlags, const GLogField*, gsize, gpointer) {
    return G_LOG_WRITER_HANDLED;
}

void dropPrint(const gchar*) {}

// Only files the kernel runs by itself (a binary, or a script naming its interpreter) count as
// programs. Any other file with an execute bit, as everything on a FAT stick has, is a document:
// starting it would hand it to /bin/sh line by line.
bool isProgramFile(const char* path) {
    if (!g_file_test(path, G_FILE_TEST_IS_REGULAR) || access(path, X_OK) != 0)
        return false;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    ssize_t got = read(fd, head, sizeof head);
    close(fd);
    bool script = got >= 2 && head[0] == '#' && head[1] == '!';
    bool binary =
        got == 4 && head[0] == '\x7f' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F';
    return script || binary;
}

// Starts the program detached: without G_SPAWN_DO_NOT_REAP_CHILD GLib forks twice, so the
// program outlives us and nobody has to wait for it. No shell ever sees the parameters.
void startProgram(const char* program, const char* parameters) {
    gchar** words = nullptr;
    GError* error = nullptr;
    if (!g_shell_parse_argv(parameters, nullptr, &words, &error)) {
        bool empty = g_error_matches(error, G_SHELL_ERROR, G_SHELL_ERROR_EMPTY_STRING);
        g_error_free(error);
        // An unbalanced quote leaves the intended arguments unknown: start nothing rather than
        // run the program on a guess.
        if (!empty)
            return;
    }
    std::vector<gchar*> argv{const_cast<gchar*>(program)};
    for (gchar** word = words; word && *word; ++word)
        argv.push_back(*word);
    argv.push_back(nullptr);
    g_spawn_async(nullptr, argv.data(), nullptr, G_SPAWN_DEFAULT, nullptr, nullptr, nullptr,
                  nullptr);
    g_strfreev(words);
}

void openWithDefault(const char* uri) {
    g_app_info_launch_default_for_uri(uri, nullptr, nullptr);
}

void openPath(const char* path) {
    // GIO makes the path absolute, so a name such as "-x" never reaches the application as an
    // option.
    GFile* file = g_file_new_for_path(path);
    gchar* uri = g_file_get_uri(file);
    openWithDefault(uri);
    g_free(uri);
    g_object_unref(file);
}

// An existing file or folder wins over everything else. A name without "/" is never started
// from the current folder (that is what PATH is for); it opens as a document there, and
// otherwise is looked up on PATH.
void hop(const char* target, const char* parameters) {
    if (*target == '\0')
        return;
    bool hasFolderPart = std::strchr(target, '/') != nullptr;
    if (g_file_test(target, G_FILE_TEST_EXISTS)) {
        if (hasFolderPart && isProgramFile(target))
            startProgram(target, parameters);
        else
            openPath(target);
    } else if (g_uri_peek_scheme(target)) {
        openWithDefault(target);
    } else if (!hasFolderPart) {
        if (gchar* program = g_find_program_in_path(target)) {
            startProgram(program, parameters);
            g_free(program);
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    // The launcher never speaks, not even through GLib's warnings.
    g_log_set_writer_func(dropStructuredMessage, nullptr, nullptr);
    g_log_set_default_handler(dropMessage, nullptr);
    g_set_print_handler(dropPrint);
    g_set_printerr_handler(dropPrint);

    if (argc >= 2)
        hop(argv[1], argc >= 3 ? argv[2] : "");
    return 0;
}
