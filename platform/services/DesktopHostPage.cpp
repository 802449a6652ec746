/*
 * Turns a base64 PNG passed through Call into a new file in the user's pictures folder. PrintImage
 * works in a fixed order: decode and check the signature, find the folder, reduce the name, claim
 * a free file name, then write. No file is created until the first three steps are done, and a
 * failure is logged and ends the call with lastSavedPath unchanged. The folder is looked up again
 * for each print, so a changed environment or override takes effect at once.
 */
#include "platform/services/DesktopHostPage.h"

#include "platform/Debug.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include <fcntl.h>
#include <unistd.h>

namespace Engine {

namespace fs = std::filesystem;

namespace {

bool IsDirectory(const std::string& path) {
    std::error_code ec;
    // The error_code overload makes a failed lookup, such as a denied one, return false instead of
    // throwing.
    return !path.empty() && fs::is_directory(path, ec);
}

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    // getenv gives null for an unset variable, which std::string must not be built from; callers
    // see unset and empty alike.
    return v ? std::string(v) : std::string();
}

// XDG_PICTURES_DIR from the environment or from the user's user-dirs.dirs ("$HOME/..." expanded).
std::string XdgPicturesDirectory(const std::string& home) {
    std::string dir = Env("XDG_PICTURES_DIR");
    if (dir.empty()) {
        std::string config = Env("XDG_CONFIG_HOME");
        if (config.empty() && !home.empty()) config = home + "/.config";
        std::ifstream in(config + "/user-dirs.dirs");
        for (std::string line; std::getline(in, line);) {
            const std::string key = "XDG_PICTURES_DIR=";
            // The key must start the line, so a commented-out entry is passed over. The loop runs
            // on after a match, so the last one wins.
            if (line.rfind(key, 0) != 0) continue;
            dir = line.substr(key.size());
            if (dir.size() >= 2 && dir.front() == '"' && dir.back() == '"')
                dir = dir.substr(1, dir.size() - 2);
        }
    }
    // Applies to the environment's value too: with home "/home/u", "$HOME/Pictures" becomes
    // "/home/u/Pictures".
    if (dir.rfind("$HOME", 0) == 0) dir = home + dir.substr(5);
    return dir;
}

int Base64Digit(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

bool WriteAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        // write may take fewer bytes than asked, so the loop moves on by what was taken and tries
        // again after an interrupting signal.
        ssize_t n = ::write(fd, data, size);
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, or the loop could spin without progress.
        if (n <= 0) return false;
        data += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

std::string DesktopHostPage::SafeFileName(const std::string& name) {
    std::string out;
    for (char c : name) {
        unsigned char u = static_cast<unsigned char>(c);
        // The unsigned cast keeps isalnum defined for bytes above 127, and the range test drops
        // them whatever the locale: "a b/1" becomes "ab1".
        bool letterOrDigit = u < 128 && std::isalnum(u);
        if ((letterOrDigit || c == '-' || c == '_') && out.size() < maxNameLength) out += c;
    }
    return out.empty() ? "print" : out;
}

bool DesktopHostPage::DecodeBase64(const std::string& text, std::vector<std::uint8_t>& out) {
    out.clear();
    std::uint32_t bits = 0;
    int count = 0;
    bool padding = false;
    for (char c : text) {
        if (c == '\r' || c == '\n') continue;
        if (c == '=') {
            padding = true;
            continue;
        }
        int d = Base64Digit(c);
        if (d < 0 || padding) return false; // a digit after padding is no base64 either
        bits = (bits << 6) | static_cast<std::uint32_t>(d);
        count += 6;
        // At most one byte is ready per digit. "TWFu" is 19, 22, 5, 46: after the second digit 12
        // bits are held, the top 8 give 77 ('M') and 4 stay for the next byte. Older bits shift
        // out of the top of the word harmlessly, as only the lowest count bits are still needed.
        if (count >= 8) {
            count -= 8;
            out.push_back(static_cast<std::uint8_t>((bits >> count) & 0xFF));
        }
    }
    return count < 6; // a lone trailing digit carries no byte
}

std::string DesktopHostPage::PicturesDirectory() const {
    // An override that is no directory gives an empty result rather than falling back to the
    // user's own folders.
    if (!directoryOverride.empty()) return IsDirectory(directoryOverride) ? directoryOverride : std::string();
    std::string home = Env("HOME");
    std::string xdg = XdgPicturesDirectory(home);
    if (IsDirectory(xdg)) return xdg;
    return IsDirectory(home) ? home : std::string();
}

void DesktopHostPage::Call(const std::string& function, const std::string& arg1, const std::string& arg2) {
    if (function == "PrintImage") return PrintImage(arg1, arg2);
    Debug::Log("Host page: no host function " + function + " on the desktop");
}

void DesktopHostPage::PrintImage(const std::string& base64Png, const std::string& name) {
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> png;
    // The size test must come before the comparison, which reads eight bytes from the decoded
    // data.
    if (!DecodeBase64(base64Png, png) || png.size() < 8 ||
        !std::equal(kPngSignature, kPngSignature + 8, png.begin())) {
        Debug::LogError("Host page: PrintImage was not given a base64 PNG; nothing saved");
        return;
    }
    std::string dir = PicturesDirectory();
    if (dir.empty()) {
        Debug::LogError("Host page: no pictures or home folder to save the print in");
        return;
    }
    std::string stem = SafeFileName(name);
    // Each candidate name is created exclusively and never through a link, so an existing file (or a
    // link planted in the folder, dangling or not) is skipped rather than written, with no gap between
    // the test and the open.
    fs::path path;
    int fd = -1;
    // The first try has no number, the second is "-2". The loop ends once a file is open, leaving
    // path at the name that was claimed.
    for (int n = 1; n <= maxNumber && fd < 0; ++n) {
        path = fs::path(dir) / (n == 1 ? stem + ".png" : stem + "-" + std::to_string(n) + ".png");
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        // Only a taken name is worth another try; other errors end the print at once.
        if (fd < 0 && errno != EEXIST) {
            Debug::LogError("Host page: the print could not be written to " + path.string() + ": " +
                            std::strerror(errno));
            return;
        }
    }
    if (fd < 0) {
        Debug::LogError("Host page: " + stem + ".png and every numbered name up to " + stem + "-" +
                        std::to_string(maxNumber) + ".png exist in " + dir + "; nothing saved");
        return;
    }
    bool written = WriteAll(fd, png.data(), png.size());
    // close comes first in the expression so that it runs even after a failed write; its own
    // result counts because some write errors only show up there.
    written = ::close(fd) == 0 && written;
    if (!written) {
        Debug::LogError("Host page: the print could not be written to " + path.string());
        ::unlink(path.c_str()); // the partial file is ours: it was just created
        return;
    }
    lastSavedPath = path.string();
    Debug::Log("Host page: print saved to " + lastSavedPath);
}

} // namespace Engine
