// The command line against real faults and hostile inputs: device nodes, pipes, resource limits, signals and
// files that change under it, all made in the test's own folder, the program run as a child process.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pwd.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QBuffer>
#include <QImage>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iterator>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_runner.h"
#include "support/bytes_matchers.h"
#include "support/synthetic_font.h"
#include "support/temporary_folder.h"

namespace mikropic {
namespace {

// The one line a failure about a file prints: the program, the file, the window's text.
std::string FileFailure(const std::string& path, const std::string& text) {
    return "mikropic-cli: " + path + ": " + text + "\n";
}

using namespace test_support;
namespace fs = std::filesystem;

// Longer than any run of the program here takes: a run that outlasts it has hung.
constexpr std::chrono::seconds kHangBound{60};

// A black and white bitmap with no two rows alike.
void WritePatternBitmap(const std::string& path, int width, int height) {
    std::vector<std::uint32_t> colours;
    for (int k = 0; k < width * height; ++k) {
        colours.push_back((k * 7 + k / width) % 3 == 0 ? 0x000000 : 0xFFFFFF);
    }
    test_support::WriteBitmap(path, width, height, colours);
}

std::string Encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format));
    return bytes.toStdString();
}

// A grey picture with detail, so that its JPEG has a long scan.
QImage GreyPicture(int width, int height) {
    QImage image(width, height, QImage::Format_Grayscale8);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            image.scanLine(y)[x] = static_cast<uchar>((x * x + y * 3) % 256);
        }
    }
    return image;
}

// The names in a folder, sorted.
std::vector<std::string> Names(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// mikropic-cli run as a child process; what is asked of the child between fork and exec is done by inChild.
class Child {
  public:
    Child(const std::vector<std::string>& arguments, const std::function<void()>& inChild = {}) {
        int out[2];
        int err[2];
        EXPECT_EQ(0, ::pipe2(out, O_CLOEXEC));
        EXPECT_EQ(0, ::pipe2(err, O_CLOEXEC));
        std::vector<std::string> words = {MIKROPIC_CLI_PATH};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& word : words) {
            argv.push_back(word.data());
        }
        argv.push_back(nullptr);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::dup2(out[1], STDOUT_FILENO);
            ::dup2(err[1], STDERR_FILENO);
            if (inChild) {
                inChild();
            }
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        ::close(err[1]);
        m_out = out[0];
        m_err = err[0];
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            wait();
        }
    }

    void signal(int number) { ::kill(m_pid, number); }
    pid_t pid() const { return m_pid; }

    // Reads what the child prints until it ends; a child that outlasts kHangBound is killed and counts as hung.
    void wait() {
        const auto deadline = std::chrono::steady_clock::now() + kHangBound;
        pollfd streams[2] = {{m_out, POLLIN, 0}, {m_err, POLLIN, 0}};
        std::string* texts[2] = {&out, &err};
        int open = 2;
        while (open > 0) {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0) {
                hung = true;
                ::kill(m_pid, SIGKILL);
                break;
            }
            if (::poll(streams, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) {
                break;
            }
            for (int k = 0; k < 2; ++k) {
                if (streams[k].fd >= 0 && streams[k].revents != 0) {
                    char buffer[65536];
                    const ssize_t got = ::read(streams[k].fd, buffer, sizeof buffer);
                    if (got > 0) {
                        texts[k]->append(buffer, static_cast<std::size_t>(got));
                    } else {
                        ::close(streams[k].fd);
                        streams[k].fd = -1;
                        --open;
                    }
                }
            }
        }
        for (const pollfd& stream : streams) {
            if (stream.fd >= 0) {
                ::close(stream.fd);
            }
        }
        int status = 0;
        rusage usage{};
        ::wait4(m_pid, &status, 0, &usage);
        m_pid = -1;
        peakKilobytes = usage.ru_maxrss;
        exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        signalled = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }

    std::string out;
    std::string err;
    int exitCode = -1;
    int signalled = 0;
    bool hung = false;
    long peakKilobytes = 0;  // the most memory the child held at once

  private:
    pid_t m_pid = -1;
    int m_out = -1;
    int m_err = -1;
};

Child& Finished(Child& child) {
    child.wait();
    return child;
}

class CommandLineFaults : public ::testing::Test {
  protected:
    void SetUp() override {
        WritePatternBitmap(picture, 40, 20);
        ASSERT_EQ(kExitSuccess, RunCli({"convert", picture, "--output", tape}).exitCode);
    }

    // A device node in the test's folder; false where only root may make one.
    bool makeDevice(const std::string& name, unsigned minor) const {
        return ::mknod(folder.file(name).c_str(), S_IFCHR | 0666, makedev(1, minor)) == 0;
    }

    TemporaryFolder folder;
    std::string picture = folder.file("p.bmp");
    std::string tape = folder.file("p.rkm");
};

// Every command that writes a file writes into a device or a pipe at that path, through a link too, and never
// puts a file in its place.
TEST_F(CommandLineFaults, WritesIntoDevicesAndPipesAndKeepsThem) {
    if (!makeDevice("null", 3)) {
        GTEST_SKIP() << "making a device node needs root";
    }
    fs::create_symlink("null", folder.path() / "link");
    ASSERT_EQ(0, ::mkfifo(folder.file("pipe").c_str(), 0600));
    fs::create_symlink("pipe", folder.path() / "link-to-pipe");
    for (const std::string& target : {folder.file("null"), folder.file("link")}) {
        for (const std::vector<std::string>& arguments :
             {std::vector<std::string>{"convert", picture, "--output", target},
              std::vector<std::string>{"convert", picture, "--output", folder.file("o.rkm"), "--preview", target},
              std::vector<std::string>{"preview", tape, "--output", target},
              std::vector<std::string>{"tape", tape, "--output", target}}) {
            const Outcome outcome = RunCli(arguments);
            EXPECT_EQ(kExitSuccess, outcome.exitCode) << arguments[0] << " " << target << ": " << outcome.err;
            struct stat info {};
            ASSERT_EQ(0, ::stat(folder.file("null").c_str(), &info));
            EXPECT_TRUE(S_ISCHR(info.st_mode)) << arguments[0] << " " << target;
        }
    }
    // A pipe takes what its reader reads. The reader holds the pipe open for writing too, so that it is there
    // before the writer comes and its reads wait for the bytes.
    ASSERT_EQ(kExitSuccess, RunCli({"tape", tape, "--output", folder.file("sound.wav")}).exitCode);
    const std::string expected = ReadFile(folder.file("sound.wav"));
    const int reader = ::open(folder.file("pipe").c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(reader, 0);
    Child writer({"tape", tape, "--output", folder.file("link-to-pipe")});
    std::string sound(expected.size(), '\0');
    for (std::size_t done = 0; done < sound.size();) {
        pollfd ready{reader, POLLIN, 0};
        ASSERT_EQ(1, ::poll(&ready, 1, static_cast<int>(std::chrono::milliseconds(kHangBound).count())))
            << "no bytes came through the pipe";
        const ssize_t got = ::read(reader, sound.data() + done, sound.size() - done);
        ASSERT_GT(got, 0);
        done += static_cast<std::size_t>(got);
    }
    writer.wait();
    ::fcntl(reader, F_SETFL, O_NONBLOCK);
    char extra = 0;
    EXPECT_EQ(-1, ::read(reader, &extra, 1)) << "more bytes than the sound's";
    ::close(reader);
    EXPECT_EQ(kExitSuccess, writer.exitCode) << writer.err;
    EXPECT_TRUE(SameBytes(expected, sound));
    EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe"));
}

TEST_F(CommandLineFaults, FailsAtOnceOnAPipeThatNobodyReads) {
    ASSERT_EQ(0, ::mkfifo(folder.file("pipe").c_str(), 0600));
    Child child({"convert", picture, "--output", folder.file("pipe")});
    child.wait();
    EXPECT_FALSE(child.hung);
    EXPECT_EQ(kExitFailure, child.exitCode);
    EXPECT_EQ(FileFailure(folder.file("pipe"), "No reader on the pipe, or no device behind the name."), child.err);
    EXPECT_TRUE(fs::is_fifo(folder.path() / "pipe"));
}

TEST_F(CommandLineFaults, WritesToStandardOutputForADash) {
    struct Case {
        std::vector<std::string> arguments;
        std::string file;
    };
    const Case cases[] = {
        {{"convert", picture, "--output", "-"}, tape},
        {{"preview", tape, "--output", "-"}, folder.file("preview.png")},
        {{"tape", tape, "--output", "-"}, folder.file("sound.wav")},
    };
    ASSERT_EQ(kExitSuccess, RunCli({"preview", tape, "--output", folder.file("preview.png")}).exitCode);
    ASSERT_EQ(kExitSuccess, RunCli({"tape", tape, "--output", folder.file("sound.wav")}).exitCode);
    const std::vector<std::string> before = Names(folder.path());
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(kExitSuccess, outcome.exitCode) << c.arguments[0];
        EXPECT_TRUE(SameBytes(ReadFile(c.file), outcome.out)) << c.arguments[0];
        EXPECT_EQ("Файл сохранен (-)\n", outcome.err);
    }
    // Two files in one stream could not be told apart: a usage error, before anything is read or written.
    const Outcome both = RunCli({"convert", picture, "--output", "-", "--preview", "-"});
    EXPECT_EQ(kExitUsage, both.exitCode);
    EXPECT_EQ("", both.out);
    EXPECT_EQ(
        "mikropic-cli: --output - and --preview - cannot both write to standard output\nTry 'mikropic-cli "
        "--help'.\n",
        both.err);
    EXPECT_EQ(before, Names(folder.path()));
}

// The picture or the font, whatever path, symbolic link or hard link names it, is never a file written: each
// command that reads it refuses such an output before anything is written, and leaves every file as it was.
TEST_F(CommandLineFaults, RefusesToWriteOverAFileBeingRead) {
    const std::string font = folder.file("f.fnt");
    WriteFile(font, SyntheticFontFile());
    fs::create_symlink("p.bmp", folder.path() / "link.bmp");
    fs::create_hard_link(picture, folder.path() / "hard.bmp");
    fs::create_symlink("f.fnt", folder.path() / "link.fnt");
    fs::create_hard_link(font, folder.path() / "hard.fnt");
    const std::string other = folder.file("o.rkm");
    struct Case {
        std::vector<std::string> arguments;
        std::string refused;  // the output that is a file being read
    };
    std::vector<Case> cases;
    for (const std::string& output :
         {picture, folder.file("link.bmp"), folder.file("./p.bmp"), folder.file("hard.bmp")}) {
        cases.push_back({{"convert", picture, "--output", output}, output});
        cases.push_back({{"convert", picture, "--variants", output}, output});
    }
    for (const std::string& output : {font, folder.file("link.fnt"), folder.file("./f.fnt"), folder.file("hard.fnt")}) {
        cases.push_back({{"convert", picture, "--font", font, "--output", output}, output});
        cases.push_back({{"convert", picture, "--glyphs", "all", "--font", font, "--output", output}, output});
        cases.push_back({{"convert", picture, "--font", font, "--output", other, "--preview", output}, output});
        cases.push_back({{"convert", picture, "--glyphs", "all", "--font", font, "--variants", output}, output});
        cases.push_back({{"preview", tape, "--font", font, "--output", output}, output});
    }
    const std::vector<std::string> names = Names(folder.path());
    const std::string bitmap = ReadFile(picture);
    const std::string fontBytes = ReadFile(font);
    for (const Case& c : cases) {
        const Outcome outcome = RunCli(c.arguments);
        EXPECT_EQ(kExitFailure, outcome.exitCode) << c.arguments[0] << " " << c.refused;
        EXPECT_EQ(FileFailure(c.refused, "Cannot write over the file being read (" + c.refused + ")"), outcome.err);
        EXPECT_EQ("", outcome.out);
    }
    EXPECT_EQ(names, Names(folder.path()));
    EXPECT_TRUE(SameBytes(bitmap, ReadFile(picture)));
    EXPECT_TRUE(SameBytes(fontBytes, ReadFile(font)));
    EXPECT_TRUE(fs::is_symlink(folder.path() / "link.fnt"));
    EXPECT_EQ(2U, fs::hard_link_count(font));
}

// The names in after that are not in before; none of before may be missing.
std::vector<std::string> NamesAdded(const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::string> missing;
    std::set_difference(before.begin(), before.end(), after.begin(), after.end(), std::back_inserter(missing));
    EXPECT_TRUE(missing.empty()) << missing.front();
    std::vector<std::string> added;
    std::set_difference(after.begin(), after.end(), before.begin(), before.end(), std::back_inserter(added));
    return added;
}

// A kill at any moment of a save leaves the old file or the new one, complete. A catchable signal leaves nothing
// else. SIGKILL between naming the new file and putting it in the target's place, which no program can stop,
// leaves that hidden file too, and no more than it: the next save into the folder removes it.
TEST_F(CommandLineFaults, AKilledSaveLeavesTheOldOrTheNewFileAndNothingElse) {
    const std::string big = folder.file("big.bmp");
    WritePatternBitmap(big, 2048, 2048);
    const std::string target = folder.file("big.rkm");
    ASSERT_EQ(kExitSuccess, RunCli({"convert", big, "--output", target}).exitCode);
    const std::string fresh = ReadFile(target);
    const std::string old = "the previous file";
    const auto start = std::chrono::steady_clock::now();
    {
        Child whole({"convert", big, "--output", target});
        ASSERT_EQ(kExitSuccess, Finished(whole).exitCode);
    }
    const auto runTime =
        std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start);
    const std::vector<std::string> names = Names(folder.path());
    std::mt19937 random(20261215);
    int oldKept = 0;
    int newMade = 0;
    int temporaryLeft = 0;
    for (const int signal : {SIGKILL, SIGKILL, SIGKILL, SIGTERM, SIGINT, SIGHUP}) {
        for (int attempt = 0; attempt < 8; ++attempt) {
            WriteFile(target, old);
            Child child({"convert", big, "--output", target});
            const std::string childTag = "-" + std::to_string(child.pid()) + "-";
            // Moments spread over the second half of the run, where the save is, and a little past its end.
            const auto moment =
                runTime.count() / 2 + static_cast<std::int64_t>(random() % (runTime.count() * 6 / 10 + 1));
            std::this_thread::sleep_for(std::chrono::microseconds(moment));
            child.signal(signal);
            child.wait();
            const std::string left = ReadFile(target);
            EXPECT_TRUE(left == old || left == fresh) << "signal " << signal << ": " << left.size() << " bytes";
            (left == old ? oldKept : newMade) += 1;
            const std::vector<std::string> added = NamesAdded(names, Names(folder.path()));
            EXPECT_LE(added.size(), 1U) << "signal " << signal;
            for (const std::string& name : added) {
                EXPECT_TRUE(name.rfind(".mikropic-", 0) == 0 && name.size() > 4 && name.ends_with(".tmp")) << name;
                // Only SIGKILL's can be this child's; one of a catchable signal is left from an earlier SIGKILL.
                EXPECT_TRUE(signal == SIGKILL || name.find(childTag) == std::string::npos) << name;
                temporaryLeft += name.find(childTag) != std::string::npos;
            }
        }
    }
    ASSERT_EQ(kExitSuccess, RunCli({"convert", big, "--output", target}).exitCode);
    EXPECT_EQ(names, Names(folder.path())) << "a later save leaves a killed save's file behind";
    std::cout << "killed " << oldKept << " saves before their end and " << newMade << " after; " << temporaryLeft
              << " left a temporary file\n";
}

// Under a file size limit the write fails with its error, the process is not killed, and the old file stays.
TEST_F(CommandLineFaults, ReportsAFileSizeLimit) {
    const std::string target = folder.file("limited.rkm");
    WriteFile(target, "old");
    Child child({"convert", picture, "--output", target}, [] {
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    child.wait();
    EXPECT_EQ(kExitFailure, child.exitCode);
    EXPECT_EQ(0, child.signalled);
    EXPECT_EQ(FileFailure(target, "I/O error 27."), child.err);
    EXPECT_EQ("old", ReadFile(target));
    EXPECT_EQ(3u, folder.entryCount());
}

// The search dither of a big picture without a resize holds no more memory than the diffusion it starts
// from, give or take the tile it works on: its model of the screen (several floats for every display line of
// each pixel) would take some 20 MiB more for this picture if it were made for the whole picture at once.
TEST_F(CommandLineFaults, SearchesABigPictureInTheMemoryOfTheOtherDithers) {
    const std::string big = folder.file("big.png");
    QImage image(1200, 300, QImage::Format_Grayscale8);
    image.fill(255);
    WriteFile(big, Encoded(image, "PNG"));
    // Under AddressSanitizer freed memory is held back for a while, and the tiles' would count as held.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string freedAtOnce = std::string(sanitizerOptions ? sanitizerOptions : "") + ":quarantine_size_mb=0";
    long peaks[2] = {};
    const char* methods[2] = {"atkinson", "search"};
    for (int k = 0; k < 2; ++k) {
        Child child({"convert", big, "--dither", methods[k], "--quiet", "--output", folder.file("big.rkm")},
                    [&freedAtOnce] {
                        if (::setenv("ASAN_OPTIONS", freedAtOnce.c_str(), 1) != 0) {
                            ::_exit(126);
                        }
                    });
        child.wait();
        ASSERT_FALSE(child.hung) << methods[k];
        ASSERT_EQ(kExitSuccess, child.exitCode) << methods[k] << ": " << child.err;
        peaks[k] = child.peakKilobytes;
    }
    constexpr long kTileAllowanceKilobytes = 8 * 1024;
    EXPECT_LE(peaks[1], peaks[0] + kTileAllowanceKilobytes)
        << "atkinson " << peaks[0] << " KiB, search " << peaks[1] << " KiB";
}

// A picture of gradients in every channel as a PNG file: smooth enough that the file, held while it is decoded,
// is small, detailed enough for every step. The picture itself is let go, so that the children started later do
// not begin with it in their memory.
void WriteGradients(const std::string& path, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            line[x] = qRgb(x * 255 / width, y * 255 / height, (x + y) % 256);
        }
    }
    WriteFile(path, Encoded(image, "PNG"));
}

// The paths a large photograph takes hold at most 6 bytes a pixel beyond what the program holds for a tiny
// picture: the loaded picture's 4, the prepared picture's 1 and a few rows. A copy of the loaded picture or a
// plane of floats for the whole picture would each take 4 more.
TEST_F(CommandLineFaults, ConvertsALargePictureInSixBytesAPixel) {
    constexpr int kWidth = 4000;
    constexpr int kHeight = 3000;
    constexpr long kMostBytesPerPixel = 6;
    const std::string large = folder.file("large.png");
    const std::string tiny = folder.file("tiny.png");
    WriteGradients(large, kWidth, kHeight);
    WriteGradients(tiny, 8, 8);
    const std::string font = folder.file("font.fnt");
    WriteFile(font, SyntheticFontFile());
    // Under AddressSanitizer freed memory is held back for a while, and would count as held.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string freedAtOnce = std::string(sanitizerOptions ? sanitizerOptions : "") + ":quarantine_size_mb=0";
    const auto peakKilobytes = [&](const std::string& picture, const std::vector<std::string>& options) {
        std::vector<std::string> arguments = {"convert", picture, "--quiet", "--output", folder.file("out.rkm")};
        arguments.insert(arguments.end(), options.begin(), options.end());
        Child child(arguments, [&freedAtOnce] {
            if (::setenv("ASAN_OPTIONS", freedAtOnce.c_str(), 1) != 0) {
                ::_exit(126);
            }
        });
        child.wait();
        EXPECT_FALSE(child.hung);
        EXPECT_EQ(kExitSuccess, child.exitCode) << child.err;
        return child.peakKilobytes;
    };
    const std::vector<std::vector<std::string>> paths = {
        {"--dither", "atkinson"},
        {"--dither", "atkinson", "--levels", "auto", "--contrast", "20", "--gamma", "1.4", "--sharpen", "1"},
        {"--glyphs", "all", "--font", font},
        {"--resize", "fit", "--dither", "atkinson"},
    };
    for (const std::vector<std::string>& options : paths) {
        const long base = peakKilobytes(tiny, options);
        const long peak = peakKilobytes(large, options);
        EXPECT_LE((peak - base) * 1024, kMostBytesPerPixel * kWidth * kHeight)
            << options[1] << " " << options.size() << " options: " << peak << " KiB against " << base
            << " KiB for a tiny picture";
    }
}

// Inputs that are not regular files are refused at once: a device that never ends, a pipe that nobody
// writes. Each command tries each, the pictures, the tape images and the fonts, in a child so that a hang or a
// runaway read cannot take the test with it.
TEST_F(CommandLineFaults, RefusesInputsThatAreNotRegularFiles) {
    const bool devices = makeDevice("zero.bmp", 5) && makeDevice("zero.png", 5) && makeDevice("zero.rkm", 5);
    for (const char* name : {"pipe.bmp", "pipe.png", "pipe.rkm", "pipe.fnt"}) {
        ASSERT_EQ(0, ::mkfifo(folder.file(name).c_str(), 0600));
    }
    struct Case {
        std::vector<std::string> arguments;
        std::string refused;  // the input refused
    };
    std::vector<Case> cases;
    std::vector<std::string> kinds = {"pipe"};
    if (devices) {
        kinds.push_back("zero");
    }
    for (const std::string& kind : kinds) {
        const std::string bmp = folder.file(kind + ".bmp");
        const std::string png = folder.file(kind + ".png");
        const std::string rkm = folder.file(kind + ".rkm");
        cases.push_back({{"convert", bmp, "--output", folder.file("o.rkm")}, bmp});
        cases.push_back({{"convert", png, "--output", folder.file("o.rkm")}, png});
        cases.push_back({{"inspect", rkm}, rkm});
        cases.push_back({{"preview", rkm, "--output", folder.file("o.png")}, rkm});
        cases.push_back({{"tape", rkm, "--output", folder.file("o.wav")}, rkm});
    }
    // Any user may give the system's own endless device as a font.
    for (const std::string& font : {folder.file("pipe.fnt"), std::string("/dev/zero")}) {
        cases.push_back(
            {{"convert", picture, "--glyphs", "all", "--font", font, "--output", folder.file("o.rkm")}, font});
        cases.push_back(
            {{"convert", picture, "--font", font, "--output", folder.file("o.rkm"), "--preview", folder.file("o.png")},
             font});
        cases.push_back({{"preview", tape, "--output", folder.file("o.png"), "--font", font}, font});
    }
    for (const Case& c : cases) {
        const std::string what = c.arguments[0] + " " + c.refused;
        Child child(c.arguments);
        child.wait();
        EXPECT_FALSE(child.hung) << what;
        EXPECT_EQ(kExitFailure, child.exitCode) << what;
        EXPECT_EQ(FileFailure(c.refused, "Cannot open file " + c.refused + "."), child.err);
    }
    EXPECT_FALSE(fs::exists(folder.file("o.rkm")));
    EXPECT_FALSE(fs::exists(folder.file("o.png")));
}

// Whether a child running as this user and group may execute the command line, which a checkout in a private
// folder (such as one made by mktemp -d) forbids.
bool canRunProgramAs(uid_t user, gid_t group) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool allowed = ::setgid(group) == 0 && ::setuid(user) == 0 && ::access(MIKROPIC_CLI_PATH, X_OK) == 0;
        ::_exit(allowed ? 0 : 1);
    }
    int status = 0;
    return pid > 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Qt converts a grey picture on its thread pool unless told otherwise; with no thread to be had it would wait
// for ever. Root runs the child as nobody, whose only process it is, with a limit of one process.
TEST_F(CommandLineFaults, ConvertsWhenNoThreadCanBeStarted) {
    const passwd* nobody = ::getpwnam("nobody");
    if (::geteuid() != 0 || nobody == nullptr) {
        GTEST_SKIP() << "limiting another user's processes needs root";
    }
    fs::permissions(folder.path(), fs::perms::all);
    WriteFile(folder.file("grey.png"), Encoded(GreyPicture(512, 512), "PNG"));
    const uid_t user = nobody->pw_uid;
    const gid_t group = nobody->pw_gid;
    if (!canRunProgramAs(user, group)) {
        GTEST_SKIP() << "nobody cannot reach " << MIKROPIC_CLI_PATH << " (a folder on its way is private)";
    }
    // Under AddressSanitizer the leak check at exit runs on a thread of its own, which the limit forbids too.
    const char* sanitizerOptions = std::getenv("ASAN_OPTIONS");
    const std::string withoutLeakCheck = std::string(sanitizerOptions ? sanitizerOptions : "") + ":detect_leaks=0";
    Child child({"convert", folder.file("grey.png"), "--output", folder.file("grey.rkm"), "--quiet"},
                [user, group, &withoutLeakCheck] {
                    const rlimit limit{1, 1};
                    if (::setgid(group) != 0 || ::setuid(user) != 0 || ::setrlimit(RLIMIT_NPROC, &limit) != 0 ||
                        ::setenv("ASAN_OPTIONS", withoutLeakCheck.c_str(), 1) != 0) {
                        ::_exit(126);
                    }
                });
    child.wait();
    EXPECT_FALSE(child.hung);
    EXPECT_EQ(kExitSuccess, child.exitCode) << child.err;
    EXPECT_EQ("", child.err);
    ASSERT_EQ(kExitSuccess, RunCli({"convert", folder.file("grey.png"), "--output", folder.file("here.rkm")}).exitCode);
    EXPECT_TRUE(SameBytes(ReadFile(folder.file("here.rkm")), ReadFile(folder.file("grey.rkm"))));
}

// Whatever Qt and its image libraries say about a broken picture, the user reads one line.
TEST_F(CommandLineFaults, PrintsOneLineWhateverTheLibrariesSay) {
    const std::string png = Encoded(GreyPicture(300, 200), "PNG");
    WriteFile(folder.file("cut.png"), png.substr(0, png.size() / 2));
    const std::string jpeg = Encoded(GreyPicture(300, 200), "JPEG");
    WriteFile(folder.file("cut.jpg"), jpeg.substr(0, jpeg.size() / 3));
    struct Case {
        std::string picture;
        std::string err;
    };
    for (const Case& c :
         {Case{folder.file("cut.png"), FileFailure(folder.file("cut.png"), "Bitmap image is not valid.")},
          Case{folder.file("cut.jpg"), FileFailure(folder.file("cut.jpg"), "Stream read error.")}}) {
        Child child({"convert", c.picture, "--output", folder.file("o.rkm")});
        child.wait();
        EXPECT_EQ(kExitFailure, child.exitCode) << c.picture;
        EXPECT_EQ(c.err, child.err);
    }
}

// A report that cannot reach standard output is a failure with its reason, whether the device is full or
// nobody reads the pipe any more.
TEST_F(CommandLineFaults, ReportsAStandardOutputThatCannotBeWritten) {
    const bool full = makeDevice("full", 7);
    int pipe[2];
    ASSERT_EQ(0, ::pipe2(pipe, O_CLOEXEC));
    ::close(pipe[0]);
    const int closedPipe = pipe[1];
    struct Case {
        std::string name;
        int output;
        int error;
    };
    std::vector<Case> cases = {{"a pipe nobody reads", closedPipe, EPIPE}};
    if (full) {
        cases.push_back({"a full device", ::open(folder.file("full").c_str(), O_WRONLY | O_CLOEXEC), ENOSPC});
    }
    for (const Case& c : cases) {
        const int output = c.output;
        Child child({"inspect", tape}, [output] {
            ::signal(SIGPIPE, SIG_DFL);  // as a shell leaves it
            ::dup2(output, STDOUT_FILENO);
        });
        child.wait();
        EXPECT_EQ(0, child.signalled) << c.name;
        EXPECT_EQ(kExitFailure, child.exitCode) << c.name;
        EXPECT_EQ("I/O error " + std::to_string(c.error) + ".\n", child.err) << c.name;
        ::close(c.output);
    }
}

// Names are the system's bytes, which need not be UTF-8: every command reads and writes them as they are.
TEST_F(CommandLineFaults, TakesNamesThatAreNotUtf8) {
    const std::string bitmap = folder.file("bad\xFF\xFE.bmp");
    const std::string png = folder.file("bad\xFF\xFE.png");
    WriteFile(bitmap, ReadFile(picture));
    WriteFile(png, Encoded(GreyPicture(20, 10), "PNG"));
    const std::string rkm = folder.file("bad\xFF\xFE.rkm");
    ASSERT_EQ(kExitSuccess, RunCli({"convert", bitmap}).exitCode);
    EXPECT_TRUE(SameBytes(ReadFile(tape), ReadFile(rkm)));
    for (const std::vector<std::string>& arguments :
         {std::vector<std::string>{"convert", png, "--output", folder.file("png\xFF.rkm")},
          std::vector<std::string>{"inspect", rkm},
          std::vector<std::string>{"preview", rkm, "--output", folder.file("\xFF.png")},
          std::vector<std::string>{"tape", rkm, "--output", folder.file("\xFF.wav")}}) {
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(kExitSuccess, outcome.exitCode) << arguments[0] << ": " << outcome.err;
    }
    EXPECT_TRUE(fs::exists(folder.file("png\xFF.rkm")));
    EXPECT_TRUE(fs::exists(folder.file("\xFF.png")));
    EXPECT_TRUE(fs::exists(folder.file("\xFF.wav")));
}

// One bound on a picture file for every way it is read: a valid header in front of a sparse 600 MiB file.
TEST_F(CommandLineFaults, RefusesAPictureFileOverTheBound) {
    const std::string sparse = folder.file("sparse.bmp");
    WriteFile(sparse, ReadFile(picture));
    fs::resize_file(sparse, std::uintmax_t{600} << 20);
    const Outcome outcome = RunCli({"convert", sparse, "--output", folder.file("o.rkm")});
    EXPECT_EQ(kExitFailure, outcome.exitCode);
    EXPECT_EQ(FileFailure(sparse, "Bitmap image is not valid."), outcome.err);
    EXPECT_FALSE(fs::exists(folder.file("o.rkm")));
}

// The preview shows the grid convert wrote, which the file's grid-size bytes keep only modulo 256.
TEST_F(CommandLineFaults, PreviewsTheGridThatWasWritten) {
    const std::string wide = folder.file("wide.bmp");
    WritePatternBitmap(wide, 1024, 512);
    const Outcome outcome =
        RunCli({"convert", wide, "--output", folder.file("wide.rkm"), "--preview", folder.file("wide.png")});
    ASSERT_EQ(kExitSuccess, outcome.exitCode) << outcome.err;
    const QImage preview(QString::fromStdString(folder.file("wide.png")));
    EXPECT_EQ(512 * 6 * 2, preview.width());
    EXPECT_EQ(256 * 10 * 2, preview.height());
}

// A preview too large for the scale is refused before the tape image is written, not after its success, with
// the block characters and with the font's glyphs alike, and with advice convert can follow; the file never
// written is warned of in nothing.
TEST_F(CommandLineFaults, RefusesATooLargePreviewBeforeWriting) {
    const std::string large = folder.file("large.bmp");
    WritePatternBitmap(large, 1200, 1200);
    const std::string font = folder.file("f.fnt");
    WriteFile(font, SyntheticFontFile());
    const struct {
        std::vector<std::string> options;
        const char* preview;
    } cases[] = {
        // 600 x 600 cells of 2 x 2 pixels.
        {{}, "7200 x 12000"},
        // 700 x 420 cells of 6 x 10 dots.
        {{"--glyphs", "all", "--font", font, "--resize", "4200x4200", "--upscale"}, "8400 x 8400"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> arguments = {
            "convert", large, "--output", folder.file("large.rkm"), "--preview", folder.file("large.png")};
        arguments.insert(arguments.end(), c.options.begin(), c.options.end());
        const Outcome outcome = RunCli(arguments);
        EXPECT_EQ(kExitFailure, outcome.exitCode) << c.preview;
        EXPECT_EQ("", outcome.out);
        EXPECT_EQ(FileFailure(folder.file("large.png"), std::string("The preview would be ") + c.preview +
                                                            " pixels, more than 67108864; resize the picture first."),
                  outcome.err);
        EXPECT_FALSE(fs::exists(folder.file("large.rkm"))) << c.preview;
        EXPECT_FALSE(fs::exists(folder.file("large.png"))) << c.preview;
    }
}

// tape refuses a file too long to play before reading any of it; the system reports every read of the file.
TEST_F(CommandLineFaults, RefusesATapeImageTooLongForSoundBeforeReadingIt) {
    const std::string huge = folder.file("huge.rkm");
    WriteFile(huge, ReadFile(tape));
    fs::resize_file(huge, std::uintmax_t{200} << 20);
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, huge.c_str(), IN_ACCESS), 0);
    const Outcome outcome = RunCli({"tape", huge, "--output", folder.file("huge.wav")});
    EXPECT_EQ(kExitFailure, outcome.exitCode);
    EXPECT_EQ(FileFailure(huge, "The file is 209715200 bytes long; a Mikrosha tape image holds at most 65544."),
              outcome.err);
    EXPECT_FALSE(fs::exists(folder.file("huge.wav")));
    char event[4096];
    EXPECT_EQ(-1, ::read(watch, event, sizeof event)) << "the file was read";
    ::close(watch);
}

}  // namespace
}  // namespace mikropic
