// Runs the built shellhop inside a private desktop: its own XDG folders, a MIME type of its own
// (*.qvt) and desktop entries whose programs record the arguments they were given. Programs
// started by shellhop are detached, so the tests wait for their records to appear.

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using testsupport::readFile;
using testsupport::TempDir;
using testsupport::writeFile;
using Args = std::vector<std::string>;

namespace {

// How long a started program may take to leave its record, and how long we watch for
// something that must not start at all.
constexpr auto kStartTimeout = std::chrono::seconds(5);
constexpr auto kQuietPeriod = std::chrono::milliseconds(300);

const char* const kMimePackage = R"(<?xml version="1.0" encoding="UTF-8"?>
<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">
  <mime-type type="application/x-quorv-test">
    <comment>Launcher test document</comment>
    <glob pattern="*.qvt"/>
  </mime-type>
  <mime-type type="application/x-quorv-broken">
    <comment>Launcher test document whose application is missing</comment>
    <glob pattern="*.qvb"/>
  </mime-type>
</mime-info>
)";

const char* const kMimeDefaults = R"([Default Applications]
application/x-quorv-test=quorv-doc.desktop
application/x-quorv-broken=quorv-broken.desktop
inode/directory=quorv-doc.desktop
x-scheme-handler/quorvtest=quorv-url.desktop
x-scheme-handler/mailto=quorv-url.desktop
)";

struct RunResult {
    int exitCode = -1;
    std::string output; // stdout and stderr together
};

class ShellhopTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* sub : {"work", "elsewhere", "bin", "apps", "records", "home", "system",
                                "data/applications", "data/mime/packages", "config"})
            fs::create_directories(dir.file(sub));

        addRecorder(dir.file("apps/doc-app"), "doc");
        addRecorder(dir.file("apps/url-app"), "url");
        addRecorder(dir.file("bin/rec"), "prog");
        addDesktopEntry("quorv-doc", dir.file("apps/doc-app") + " %f");
        addDesktopEntry("quorv-url", dir.file("apps/url-app") + " %u");
        addDesktopEntry("quorv-broken", dir.file("apps/no-such-app") + " %f");
        writeFile(dir.file("config/mimeapps.list"), kMimeDefaults);

        if (*UPDATE_MIME_DATABASE == '\0')
            GTEST_SKIP() << "update-mime-database (package shared-mime-info) is not installed";
        writeFile(dir.file("data/mime/packages/quorv-test.xml"), kMimePackage);
        std::string command =
            std::string(UPDATE_MIME_DATABASE) + " " + dir.file("data/mime") + " >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
    }

    /// A script at `path` that writes its arguments, one a line, to records/`name`.
    void addRecorder(const std::string& path, const std::string& name) {
        std::string record = dir.file("records/" + name);
        // The rename lets the record appear whole.
        writeFile(path, "#!/bin/sh\n"
                        "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                            record + ".part' && mv '" + record + ".part' '" + record + "'\n");
        chmod(path.c_str(), 0755);
    }

    void addDesktopEntry(const std::string& id, const std::string& exec) {
        writeFile(dir.file("data/applications/" + id + ".desktop"),
                  "[Desktop Entry]\nType=Application\nName=" + id + "\nExec=" + exec + "\n");
    }

    std::string work(const std::string& name) const { return dir.file("work/" + name); }
    std::string marker() const { return dir.file("marker"); }
    std::string touchMarker() const { return "touch " + marker(); }

    /// Runs shellhop with `args` in `cwd` (default: work/) and waits for it to end.
    RunResult run(const Args& args, std::string cwd = {}) const {
        if (cwd.empty())
            cwd = dir.file("work");
        std::string outputPath = dir.file("output");
        std::vector<std::string> env = {
            "HOME=" + dir.file("home"),
            "XDG_DATA_HOME=" + dir.file("data"),
            "XDG_CONFIG_HOME=" + dir.file("config"),
            "XDG_DATA_DIRS=" + dir.file("system"),
            "XDG_CONFIG_DIRS=" + dir.file("system"),
            "XDG_CACHE_HOME=" + dir.file("home"),
            // No session bus: nothing outside the test is asked to open anything.
            "DBUS_SESSION_BUS_ADDRESS=unix:path=" + dir.file("no-bus"),
            "PATH=" + dir.file("bin") + ":/usr/bin:/bin",
            "LANG=C.UTF-8",
        };
        std::vector<char*> argv{const_cast<char*>(SHELLHOP_PATH)};
        for (const auto& arg : args)
            argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        std::vector<char*> envp;
        for (auto& entry : env)
            envp.push_back(entry.data());
        envp.push_back(nullptr);

        // Output goes to a file, not a pipe: a detached program may keep it open.
        pid_t pid = fork();
        if (pid == 0) {
            int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            int in = open("/dev/null", O_RDONLY);
            if (out < 0 || in < 0 || chdir(cwd.c_str()) != 0)
                _exit(126);
            dup2(in, 0);
            dup2(out, 1);
            dup2(out, 2);
            execve(SHELLHOP_PATH, argv.data(), envp.data());
            _exit(127);
        }
        RunResult result;
        int status = 0;
        if (pid > 0 && waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            result.exitCode = WEXITSTATUS(status);
        result.output = readFile(outputPath);
        return result;
    }

    /// Runs shellhop and checks the part every run shares: silence and exit code 0.
    void runQuietly(const Args& args, const std::string& cwd = {}) const {
        RunResult result = run(args, cwd);
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.output, "");
    }

    /// The arguments the recorder `name` was started with, once its record appears; the record
    /// is removed so the next case starts clean.
    std::optional<Args> takeRecord(const std::string& name) const {
        std::string path = dir.file("records/" + name);
        auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
        while (!fs::exists(path)) {
            if (std::chrono::steady_clock::now() > deadline)
                return std::nullopt;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        std::string text = readFile(path);
        fs::remove(path);
        Args lines;
        for (size_t start = 0; start < text.size();) {
            size_t end = text.find('\n', start);
            lines.push_back(text.substr(start, end - start));
            start = end + 1;
        }
        return lines;
    }

    /// Names of the records left, after giving anything wrongly started time to show up.
    std::vector<std::string> recordsAfterQuietPeriod() const {
        std::this_thread::sleep_for(kQuietPeriod);
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir.file("records")))
            names.push_back(entry.path().filename().string());
        return names;
    }

    TempDir dir;
};

TEST_F(ShellhopTest, NoArgumentStartsNothing) {
    runQuietly({});
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});
}

TEST_F(ShellhopTest, ProgramGetsTheSecondArgumentSplitByShellQuoting) {
    struct Case {
        Args parameters; // shellhop's arguments after the target
        Args expected;   // what the program receives
    } cases[] = {
        {{}, {}},                                          // one argument: no parameters
        {{""}, {}},                                        // empty string: no arguments
        {{"   "}, {}},                                     // blanks only
        {{"one"}, {"one"}},                                //
        {{"a b"}, {"a", "b"}},                             // blanks separate arguments
        {{"\"a b\" c"}, {"a b", "c"}},                     // double quotes keep blanks
        {{"'a  b'"}, {"a  b"}},                            // single quotes keep blanks
        {{"a\\ b"}, {"a b"}},                              // escaped blank
        {{"'it''s'"}, {"its"}},                            // adjacent quotes join
        {{"\"say \\\"hi\\\"\""}, {"say \"hi\""}},          // escaped quotes in quotes
        {{"-rf --help -"}, {"-rf", "--help", "-"}},        // options pass unchanged
        {{"one", "two", "three"}, {"one"}},                // third and later ignored
        {{"first second", "ignored"}, {"first", "second"}} //
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters.empty() ? "(none)" : c.parameters.front());
        Args args{"rec"};
        args.insert(args.end(), c.parameters.begin(), c.parameters.end());
        runQuietly(args);
        EXPECT_EQ(takeRecord("prog"), c.expected);
    }
}

TEST_F(ShellhopTest, ProgramIsFoundByPathOrOnPath) {
    addRecorder(work("local"), "prog");
    addRecorder(work("-dash"), "prog");
    addRecorder(work("odd name;$(x)`y`'\""), "prog");
    fs::create_directories(work("sub dir"));
    addRecorder(work("sub dir/prog"), "prog");
    const std::string targets[] = {
        "rec",                       // bare name on PATH
        dir.file("bin/rec"),         // absolute path
        "./local",                   // relative path
        "sub dir/prog",              // blank in a relative path
        "./-dash",                   // name starting with "-"
        "./odd name;$(x)`y`'\"",     // shell metacharacters in the name
        work("odd name;$(x)`y`'\""), //
        "../bin/rec",                //
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        runQuietly({target, "p 'q r'"});
        EXPECT_EQ(takeRecord("prog"), (Args{"p", "q r"}));
    }
}

TEST_F(ShellhopTest, ShellMetacharactersInParametersAreJustText) {
    const std::string m = marker();
    struct Case {
        std::string parameters;
        Args expected;
    } cases[] = {
        {"; " + touchMarker(), {";", "touch", m}},
        {"x;" + touchMarker(), {"x;touch", m}},
        {"$(" + touchMarker() + ")", {"$(touch", m + ")"}},
        {"`" + touchMarker() + "`", {"`touch", m + "`"}},
        {"| " + touchMarker(), {"|", "touch", m}},
        {"&& " + touchMarker(), {"&&", "touch", m}},
        {"> " + m, {">", m}},
        {"$HOME ~ *", {"$HOME", "~", "*"}},
        {"\"$(" + touchMarker() + ")\"", {"$(" + touchMarker() + ")"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.parameters);
        runQuietly({"rec", c.parameters});
        EXPECT_EQ(takeRecord("prog"), c.expected);
    }
    EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(ShellhopTest, UnbalancedQuotingStartsNothing) {
    for (const char* parameters : {"\"a b", "it's", "a\\", "ok \"unfinished"}) {
        SCOPED_TRACE(parameters);
        runQuietly({"rec", parameters});
    }
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});
}

TEST_F(ShellhopTest, DocumentOpensWithTheDefaultApplicationOfItsType) {
    fs::create_directories(work("sub dir"));
    // A name cannot hold "/", so this payload touches a file in the current folder.
    const std::string odd = "it's \"odd\" $(touch m);`touch m`.qvt";
    struct Case {
        std::string file;   // created in work/
        std::string target; // as given to shellhop
    } cases[] = {
        {"doc.qvt", "doc.qvt"},
        {"my doc.qvt", "my doc.qvt"}, // blank in the name
        {"-doc.qvt", "-doc.qvt"},     // looks like an option
        {"--help.qvt", "--help.qvt"}, //
        {"sub dir/x.qvt", "sub dir/x.qvt"},
        {"abs.qvt", work("abs.qvt")}, // absolute path
        {"dots.qvt", "./sub dir/../dots.qvt"},
        {odd, odd}, // shell metacharacters in the name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target);
        writeFile(work(c.file), "text\n");
        // A document takes no parameters; they must not disturb its opening either.
        runQuietly({c.target, "x y"});
        EXPECT_EQ(takeRecord("doc"), (Args{work(c.file)}));
    }
    EXPECT_FALSE(fs::exists(work("m")));
}

TEST_F(ShellhopTest, FolderOpensWithTheDefaultApplicationForFolders) {
    fs::create_directories(work("a folder"));
    runQuietly({"a folder"});
    EXPECT_EQ(takeRecord("doc"), (Args{work("a folder")}));
}

TEST_F(ShellhopTest, ExecutableDocumentIsOpenedNotRun) {
    // An execute bit without "#!" (as on a FAT stick) must not make the shell run the text.
    writeFile(work("notes.qvt"), touchMarker() + "\n");
    chmod(work("notes.qvt").c_str(), 0755);
    for (const char* target : {"./notes.qvt", "notes.qvt"}) {
        SCOPED_TRACE(target);
        runQuietly({target});
        EXPECT_EQ(takeRecord("doc"), (Args{work("notes.qvt")}));
    }
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(ShellhopTest, ExistingFileWinsOverProgramOnPath) {
    writeFile(work("both.qvt"), "text\n");
    addRecorder(dir.file("bin/both.qvt"), "path-program");

    runQuietly({"both.qvt", "a"});
    EXPECT_EQ(takeRecord("doc"), (Args{work("both.qvt")}));
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});

    // Where no such file exists, the bare name is looked up on PATH.
    runQuietly({"both.qvt", "a"}, dir.file("elsewhere"));
    EXPECT_EQ(takeRecord("path-program"), (Args{"a"}));
}

TEST_F(ShellhopTest, ProgramInTheCurrentFolderNeedsItsPath) {
    // A bare name never starts a program from the current folder, so a planted "ls" cannot
    // stand in for the real one. The script has no default application here either.
    addRecorder(work("localprog"), "local");
    runQuietly({"localprog", "a"});
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});

    runQuietly({"./localprog", "a"});
    EXPECT_EQ(takeRecord("local"), (Args{"a"}));
}

TEST_F(ShellhopTest, AddressOpensWithTheHandlerOfItsScheme) {
    const std::string addresses[] = {
        "quorvtest://host/path?q=1;x",
        "quorvtest:opaque text $(" + touchMarker() + ")",
        "mailto:someone@example.org?subject=Hello%20there",
    };
    for (const auto& address : addresses) {
        SCOPED_TRACE(address);
        runQuietly({address, "ignored"});
        EXPECT_EQ(takeRecord("url"), (Args{address}));
    }
    EXPECT_FALSE(fs::exists(marker()));
}

TEST_F(ShellhopTest, MissingOrUnopenableTargetStartsNothingAndSaysNothing) {
    writeFile(work("orphan.qvb"), "text\n"); // its application does not exist
    const std::string targets[] = {
        "",
        "missing.qvt",
        "/no/such/folder/prog",
        "./missing",
        "no-such-program-quorv",
        "nohandler:thing",
        "orphan.qvb",
        "rec; " + touchMarker(),
        "rec $(" + touchMarker() + ")",
        "`" + touchMarker() + "`",
        "$(" + touchMarker() + ")",
        "-",
        "--help",
        " rec",
        "rec ",
        "\"rec\"",
        "'rec'",
    };
    for (const auto& target : targets) {
        SCOPED_TRACE(target);
        runQuietly({target, "; " + touchMarker()});
    }
    EXPECT_EQ(recordsAfterQuietPeriod(), std::vector<std::string>{});
    EXPECT_FALSE(fs::exists(marker()));
}

} // namespace
