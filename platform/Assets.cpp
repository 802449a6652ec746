/*
 * Loads assets by path, caches them, and splits picture decoding between the main thread and one
 * worker. Texture loads go through Acquire, which reuses a live texture or makes one that is
 * either decoded at once or given a PendingPixels job. Prefetch can queue that job for the worker;
 * EnsurePixels claims it at first use, taking finished pixels, waiting for a running decode or
 * decoding itself. ReleasePixels sets up a fresh job once a backend has its copy. Texture and
 * sprite caches hold weak references, so the held sets keep textures alive between scenes, with
 * BeginSceneLoad and EndSceneLoad called around each load.
 */
#include "platform/Assets.h"

#include "platform/Debug.h"
#include "platform/Reflect.h"
#include "platform/World.h"

#include <algorithm>
#include <charconv>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

namespace Engine {

// Shared between the main thread and the prefetch worker; only `state` and the result fields are
// touched by both, under the mutex.
struct PendingPixels {
    // Prefetch moves Waiting to Queued, and the worker goes on to Decoding and then Done or
    // Failed. CancelPrefetch leads back to Waiting, at once or, for a running decode, when it
    // ends.
    enum class State { Waiting, Queued, Decoding, Done, Failed };
    std::string fullPath;
    int width = 0, height = 0;
    bool firstDecode = true;   // false after ReleasePixels: the same pixels come back
    bool dropWhenDone = false; // the prefetch was called off while the worker decoded it
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Waiting;
    std::vector<std::uint8_t> pixels;
    int decodedWidth = 0, decodedHeight = 0;
    std::string error;
};

namespace {
// Weak entries: a texture or sprite nobody holds expires and is loaded anew on the next request.
// Clips, shaders and fonts below are strong and stay once loaded.
std::map<std::string, std::weak_ptr<Texture>> textures;
std::map<std::string, std::weak_ptr<Sprite>> sprites;
// Textures taken during the current scene and the one before; `older` lives only through a load.
std::set<std::shared_ptr<Texture>> heldNow, heldBefore, heldOlder;
std::map<std::string, std::shared_ptr<AudioClip>> clips;
std::map<std::string, std::shared_ptr<Shader>> shaders;
std::map<std::string, std::shared_ptr<Font>> fonts;

// Gives an empty string when the file cannot be opened, which both header readers below treat as
// an unknown format.
std::string ReadFile(const std::string& full) {
    std::ifstream in(full, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Length, rate and channels from a plain PCM WAV header, for a clip no decoder read. A header
// that gives no sensible length leaves the clip silent and says why; the data counts only the
// bytes the file holds. Not a WAV: nothing to take, no complaint.
std::string LengthFromWavHeader(const std::string& d, AudioClip& c) {
    constexpr std::uint32_t kMaxSampleRate = 1000000;
    // The size check also covers the fixed header offsets read below, the last of which ends at
    // byte 35.
    if (d.size() <= 44 || d.compare(0, 4, "RIFF") != 0) return {};
    // Little-endian read of n bytes, highest byte first into v: 44 AC 00 00 (hex) gives 44100.
    auto le = [&](std::size_t o, int n) {
        std::uint32_t v = 0;
        for (int i = n - 1; i >= 0; --i)
            v = v << 8 | static_cast<unsigned char>(d[o + static_cast<std::size_t>(i)]);
        return v;
    };
    const std::uint32_t channels = le(22, 2), rate = le(24, 4), bits = le(34, 2);
    if (channels == 0) return "no channels";
    if (bits < 8) return std::to_string(bits) + " bits per sample";
    if (rate == 0 || rate > kMaxSampleRate) return "a sample rate of " + std::to_string(rate);
    // Chunks start after the 12-byte RIFF header, each with a 4-byte name and a 4-byte length.
    // Without a data chunk the length stays 0, but rate and channels are still set.
    std::size_t pos = 12;
    while (pos + 8 <= d.size()) {
        const std::size_t len = le(pos + 4, 4);
        if (d.compare(pos, 4, "data") == 0) {
            const double bytes = static_cast<double>(std::min(len, d.size() - pos - 8));
            // Bits are rounded up to whole bytes per sample. For 16-bit mono at 44100, perSecond
            // is 88200, so 176400 data bytes give 2 seconds.
            const double perSecond = static_cast<double>(rate) * channels * ((bits + 7) / 8);
            c.length = static_cast<float>(bytes / perSecond);
            break;
        }
        pos += 8 + len;
    }
    c.frequency = static_cast<int>(rate);
    c.channels = static_cast<int>(channels);
    return {};
}

// Size from the file header when no decoder is installed (headless without a backend).
void SizeFromHeader(Texture& t, const std::string& full) {
    std::string data = ReadFile(full);
    if (data.size() > 24 && data.compare(1, 3, "PNG") == 0) {
        // PNG stores its width at byte 16 and its height at byte 20, both big-endian; the size
        // check above covers them.
        auto be = [&](std::size_t o) {
            return (static_cast<unsigned char>(data[o]) << 24) |
                   (static_cast<unsigned char>(data[o + 1]) << 16) |
                   (static_cast<unsigned char>(data[o + 2]) << 8) | static_cast<unsigned char>(data[o + 3]);
        };
        t.width = static_cast<int>(be(16));
        t.height = static_cast<int>(be(20));
        return;
    }
    std::smatch m;
    // Skips the first two viewBox numbers, the origin, and captures the width and height: "0 0 640
    // 480" yields 640 and 480.
    std::regex vb(R"re(viewBox\s*=\s*"\s*[-\d.]+[\s,]+[-\d.]+[\s,]+([\d.]+)[\s,]+([\d.]+))re");
    if (std::regex_search(data, m, vb)) {
        int w = 0, h = 0;
        if (SvgHeaderSize(m[1].str(), w) && SvgHeaderSize(m[2].str(), h)) {
            t.width = w;
            t.height = h;
        } else {
            Debug::LogError("Image size in the SVG header is not usable (viewBox \"" + m[1].str() + " " +
                            m[2].str() + "\"): " + full);
        }
    }
}

// A strong reference for the current scene; being a set, it takes repeated loads of one texture
// without growing.
void Hold(const std::shared_ptr<Texture>& t) {
    if (t) heldNow.insert(t);
}

// Texture from the cache or new; vector pictures with a given size wait for their first use.
std::shared_ptr<Texture> Acquire(const std::string& path, int w, int h, bool deferred) {
    // The raster size is part of the key, so one picture asked for at two sizes becomes two
    // textures.
    std::string key = path + "@" + std::to_string(w) + "x" + std::to_string(h);
    // Indexing adds an empty entry for a new key, and its lock gives null just as an expired one
    // does. The entry is filled only on success, so a failed load is tried again next time.
    if (auto t = textures[key].lock()) {
        Hold(t);
        return t;
    }
    if (!Assets::IsSafePath(path)) {
        Debug::LogError("Asset path refused (outside the assets folder): " + path);
        return nullptr;
    }
    std::string full = Assets::FullPath(path);
    if (!std::filesystem::exists(full)) {
        Debug::LogError("Asset not found: " + path);
        return nullptr;
    }
    auto t = std::make_shared<Texture>();
    t->path = path;
    std::string ext = std::filesystem::path(path).extension().string();
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The sized rasteriser gives exactly w x h, so the size is known without decoding.
    if (deferred && Assets::decodeImage && ext == ".svg" && w > 0 && h > 0) {
        t->width = w;
        t->height = h;
        t->pending = std::make_shared<PendingPixels>();
        t->pending->fullPath = full;
        t->pending->width = w;
        t->pending->height = h;
        // Marks the pixels as reproducible from the file, which ReleasePixels requires before it
        // drops them.
        t->decodedOnUse = true;
    } else {
        if (!(Assets::decodeImage && Assets::decodeImage(*t, full, w, h, nullptr))) SizeFromHeader(*t, full);
    }
    // With neither a decoder nor a header giving a size, the requested size stands in, so layout
    // still works without pixels. Only a picture with no size from any source is refused.
    if (t->width <= 0 || t->height <= 0) {
        if (w > 0 && h > 0) {
            t->width = w;
            t->height = h;
        } else {
            Debug::LogError("Image could not be read: " + path);
            return nullptr;
        }
    }
    textures[key] = t;
    Hold(t);
    return t;
}

// One thread that only decodes (no renderer, no log): jobs in, pixels out.
class PrefetchWorker {
public:
    // Setting stop under the lock keeps the worker from missing it between its check and its wait.
    // A decode in progress is finished before the join returns; jobs still queued are dropped.
    ~PrefetchWorker() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        wake.notify_all();
        if (thread.joinable()) thread.join();
    }
    void Push(std::shared_ptr<PendingPixels> job) {
        {
            std::lock_guard lock(mutex);
            jobs.push_back(std::move(job));
            // The thread starts with the first job, so a program that never prefetches has none.
            if (!thread.joinable()) thread = std::thread([this] { Run(); });
        }
        wake.notify_one();
    }

private:
    void Run() {
        for (;;) {
            std::shared_ptr<PendingPixels> job;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [this] { return stop || !jobs.empty(); });
                if (stop) return;
                job = std::move(jobs.front());
                jobs.pop_front();
                // Copied for each job under the worker's lock, then called without it, so Push
                // never waits for a decode.
                decode = Assets::decodeImage;
            }
            {
                std::lock_guard lock(job->mutex);
                if (job->state != PendingPixels::State::Queued) continue; // taken by the main thread
                job->state = PendingPixels::State::Decoding;
            }
            // Decoding into a local texture with no lock held lets the main thread inspect or
            // cancel the job meanwhile. The real Texture is never touched from this thread.
            Texture out;
            std::string error;
            bool ok = decode && decode(out, job->fullPath, job->width, job->height, &error);
            {
                std::lock_guard lock(job->mutex);
                // A called-off decode goes back to Waiting and its pixels die with the local
                // texture. If EnsurePixels was waiting for it, it wakes, finds no result and
                // decodes by itself.
                if (job->dropWhenDone) {
                    job->dropWhenDone = false;
                    job->state = PendingPixels::State::Waiting;
                } else {
                    job->pixels = std::move(out.pixels);
                    job->decodedWidth = out.width;
                    job->decodedHeight = out.height;
                    job->error = error;
                    job->state = ok ? PendingPixels::State::Done : PendingPixels::State::Failed;
                }
            }
            // Wakes EnsurePixels, which may be blocked on this job; the state was already changed
            // under the job's mutex, so the wake-up cannot be lost.
            job->done.notify_all();
        }
    }

    // Guards the queue, the stop flag and the thread's start. The state of a job is under that
    // job's own mutex instead.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::shared_ptr<PendingPixels>> jobs;
    std::function<bool(Texture&, const std::string&, int, int, std::string*)> decode;
    bool stop = false;
    std::thread thread;
};

PrefetchWorker& Worker() {
    // Built on the first prefetch and destroyed at program exit, where the destructor joins the
    // thread.
    static PrefetchWorker worker;
    return worker;
}

// Sprite pictures with a size in a scene file. Templates are not followed: a scene names
// catalogues of every picture it could ever show, and most of those it never does. The walk keeps
// its own stack, as a file may nest deeper than the thread's.
void CollectPictures(const Json& doc, std::vector<std::pair<std::string, std::pair<int, int>>>& pictures) {
    // Returns 0 for a value to skip: 256 stays 256, while 256.5, -3 and 9000 all give 0.
    auto size = [](const Json& v) {
        // Only whole numbers in range: a picture the load refuses is not prefetched either.
        if (!v.is_number_integer()) return 0;
        if (v.is_number_unsigned()) return v.get<std::uint64_t>() <= kMaxHeaderImageSize ? v.get<int>() : 0;
        auto n = v.get<std::int64_t>();
        return n > 0 && n <= kMaxHeaderImageSize ? static_cast<int>(n) : 0;
    };
    // Holds pointers into doc, which must stay unchanged during the walk. Children are pushed in
    // reverse, so they are popped, and their pictures listed, in document order.
    std::vector<const Json*> open{&doc};
    while (!open.empty()) {
        const Json& j = *open.back();
        open.pop_back();
        if (j.is_object()) {
            auto p = j.find("path");
            auto s = j.find("size");
            if (p != j.end() && p->is_string() && s != j.end() && s->is_array() && s->size() == 2) {
                int w = size((*s)[0]), h = size((*s)[1]);
                if (w > 0 && h > 0) pictures.push_back({p->get<std::string>(), {w, h}});
            }
        }
        if (j.is_structured())
            for (auto it = j.rbegin(); it != j.rend(); ++it) open.push_back(&*it);
    }
}
} // namespace

// The whole text must be a number: "640.7" gives 640, while "640px", "0.5" and "9000" fail.
// Writing the test as !(v >= 1) also rejects NaN. On failure out is left untouched.
bool SvgHeaderSize(const std::string& text, int& out) {
    double v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end || !(v >= 1) || v > kMaxHeaderImageSize) return false;
    out = static_cast<int>(v);
    return true;
}

bool Texture::EnsurePixels(bool forCpu) {
    if (forCpu) readOnCpu = true;
    if (!pending) return !pixels.empty();
    // The job is detached first, so it is consumed once: after a failed decode later calls return
    // false without trying again.
    std::shared_ptr<PendingPixels> p = std::move(pending);
    pending.reset();
    std::unique_lock lock(p->mutex);
    if (p->state == PendingPixels::State::Decoding)
        p->done.wait(lock, [&] { return p->state != PendingPixels::State::Decoding; });
    if (p->state == PendingPixels::State::Done) {
        pixels = std::move(p->pixels);
        width = p->decodedWidth;
        height = p->decodedHeight;
    } else {
        // Not queued, taken back from the queue, or failed there: decode here, so a failure is
        // logged from the main thread.
        p->state = PendingPixels::State::Decoding;
        // The state set just above makes the worker skip this job if it is still in its queue, so
        // the lock need not be held through the slow decode.
        lock.unlock();
        Texture out;
        if (Assets::decodeImage && Assets::decodeImage(out, p->fullPath, p->width, p->height, nullptr)) {
            pixels = std::move(out.pixels);
            width = out.width;
            height = out.height;
        }
        lock.lock();
        p->state = PendingPixels::State::Done;
    }
    // A first decode tells backends to upload. Pixels decoded again after ReleasePixels equal the
    // uploaded ones, so raising the version would only cause a needless upload.
    if (p->firstDecode) ++version;
    return !pixels.empty();
}

bool Texture::EnsureAlpha() {
    // Set even when alpha is already there, so that a later ReleasePixels knows to keep it.
    readOnCpu = true;
    return HasAlpha() || EnsurePixels(true);
}

void Texture::ReleasePixels() {
    // Only pixels that can be decoded again from the file are dropped; with a job still pending or
    // no pixels there is nothing to release.
    if (!decodedOnUse || isRenderTarget || pending || pixels.empty()) return;
    std::size_t count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height);
    if (pixels.size() != count * 4) return;
    // Keeps every fourth byte: a 256 x 256 picture shrinks from 262144 bytes to 65536. Alpha kept
    // from an earlier release is reused.
    if (readOnCpu && alpha.size() != count) {
        alpha.resize(count);
        for (std::size_t i = 0; i < count; ++i) alpha[i] = pixels[i * 4 + 3];
    }
    auto p = std::make_shared<PendingPixels>();
    p->fullPath = Assets::FullPath(path);
    p->width = width;
    p->height = height;
    p->firstDecode = false;
    pending = std::move(p);
    // Swapping with an empty vector gives the memory back, which clear() would not do.
    std::vector<std::uint8_t>().swap(pixels);
}

float Texture::AlphaAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0;
    // Row-major index: in a picture 4 wide, x 1 and y 2 give 9, so its alpha is byte 39 of the
    // pixels or byte 9 of the kept alpha.
    std::size_t at =
        static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x);
    if (!pixels.empty()) return at * 4 + 3 < pixels.size() ? pixels[at * 4 + 3] / 255.f : 0;
    return at < alpha.size() ? alpha[at] / 255.f : 0;
}

float Sprite::AlphaAtLocal(Vector2 local) const {
    if (!texture) return 0;
    // Units become pixels from the rect's lower left corner. With a 100 x 50 rect, a centred pivot
    // and 100 pixels per unit, local (0.25, 0) gives px 75 and py 25; in a texture 50 high that is
    // row 24.
    float px = local.x * pixelsPerUnit + pivot.x * rect.width;
    float py = local.y * pixelsPerUnit + pivot.y * rect.height;
    if (px < 0 || py < 0 || px >= rect.width || py >= rect.height) return 0;
    if (!texture->EnsureAlpha()) return 1; // not decoded: the whole rectangle counts
    int tx = static_cast<int>(rect.x + px);
    int ty = texture->height - 1 - static_cast<int>(rect.y + py); // texture rows run top-down
    return texture->AlphaAt(tx, ty);
}

// Never null: an unknown name gets a new entry, so equal names share one object. ClearCache leaves
// these in place.
std::shared_ptr<Shader> Shader::Find(const std::string& name) {
    auto& s = shaders[name];
    if (!s) {
        s = std::make_shared<Shader>();
        s->name = name;
    }
    return s;
}

bool Assets::IsSafePath(const std::string& path) {
    if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos) return false;
    // Compares whole path parts, so "a/../b.png" is refused even though it ends up inside, while
    // "a..b.png" passes.
    for (auto& part : std::filesystem::path(path))
        if (part == "..") return false;
    return true;
}

std::string Assets::FullPath(const std::string& path) {
    // The root is looked up on each call, so the same relative path can resolve differently once
    // another world is current.
    std::string root = World::HasCurrent() ? World::Current().AssetsRoot() : std::string("assets");
    return (std::filesystem::path(root) / path).string();
}

// Objects still referenced elsewhere live on, but the next load of the same path makes a separate
// one.
void Assets::ClearCache() {
    textures.clear();
    sprites.clear();
    clips.clear();
    fonts.clear();
    heldNow.clear();
    heldBefore.clear();
    heldOlder.clear();
}

void Assets::BeginSceneLoad() {
    // Shifts the sets by one scene. Going from A to B and then to C, A's textures move to
    // heldOlder and B's to heldBefore; those C asks for again are found alive and join heldNow,
    // and EndSceneLoad lets go of the rest of A's.
    heldOlder = std::move(heldBefore);
    heldBefore = std::move(heldNow);
    heldNow.clear();
}

void Assets::EndSceneLoad() {
    heldOlder.clear();
}

void Assets::Prefetch(const std::shared_ptr<Texture>& t) {
    // Released after an upload, the backend still holds the picture: nothing to get ready.
    if (!prefetchEnabled || !t || !t->pending || !t->pending->firstDecode) return;
    {
        std::lock_guard lock(t->pending->mutex);
        t->pending->dropWhenDone = false; // wanted again while the worker decodes it: keep it
        // Only a waiting job is queued, so repeated requests add nothing, and a decode that failed
        // is not tried again on the worker.
        if (t->pending->state != PendingPixels::State::Waiting) return;
        t->pending->state = PendingPixels::State::Queued;
    }
    // Pushed after the job's lock is released. A job cancelled and requested again may sit in the
    // queue twice; the worker takes it once, as the second time it is no longer Queued.
    Worker().Push(t->pending);
}

void Assets::CancelPrefetch(const std::shared_ptr<Texture>& t) {
    if (!t || !t->pending) return;
    std::lock_guard lock(t->pending->mutex);
    PendingPixels& p = *t->pending;
    if (p.state == PendingPixels::State::Decoding) {
        // A running decode cannot be interrupted, so the worker is told to discard its result.
        p.dropWhenDone = true;
    } else if (p.state == PendingPixels::State::Queued || p.state == PendingPixels::State::Done) {
        std::vector<std::uint8_t>().swap(p.pixels);
        // The entry stays in the worker's queue, where the changed state makes it be skipped. A
        // Failed job is left as it is.
        p.state = PendingPixels::State::Waiting;
    }
}

bool Texture::PrefetchWanted() const {
    if (!pending) return false;
    std::lock_guard lock(pending->mutex);
    // A failed decode counts as wanted too, since its state is not Waiting.
    return pending->state != PendingPixels::State::Waiting && !pending->dropWhenDone;
}

void Assets::PrefetchScene(const std::string& sceneFile) {
    if (!prefetchEnabled) return;
    if (!IsSafePath(sceneFile)) return;
    std::vector<std::pair<std::string, std::pair<int, int>>> pictures;
    std::ifstream in(FullPath(sceneFile), std::ios::binary);
    // Parsing without exceptions: a missing or malformed file gives a discarded document and so no
    // pictures.
    Json doc = Json::parse(in, nullptr, false);
    if (!doc.is_discarded()) CollectPictures(doc, pictures);
    for (auto& [path, size] : pictures) {
        if (!IsSafePath(path) || !std::filesystem::exists(FullPath(path))) continue; // the load reports it
        // Uses the same path and size key as LoadSprite, so the scene later finds this very
        // texture. Pictures that Acquire decodes at once have no job, and Prefetch returns for
        // them.
        Prefetch(Acquire(path, size.first, size.second, true));
    }
}

std::shared_ptr<Texture> Assets::LoadTexture(const std::string& path, int w, int h) {
    auto t = Acquire(path, w, h, false);
    // The cache may return a texture a sprite left undecoded, so its pixels are forced here. The
    // default argument also marks it as read on the CPU, which keeps its alpha after an upload.
    if (t) t->EnsurePixels();
    return t;
}

std::shared_ptr<Sprite> Assets::LoadSprite(const std::string& path, const SpriteOptions& o) {
    std::ostringstream key;
    key << path << "|" << o.pixelsPerUnit << "|" << o.pivot.x << "," << o.pivot.y << "|" << o.rasterWidth
        << "x" << o.rasterHeight;
    if (auto it = sprites.find(key.str()); it != sprites.end())
        if (auto s = it->second.lock()) {
            // A cached sprite bypasses Acquire, so its texture must be held for the current scene
            // here, or it could be freed when a later load ends.
            Hold(s->texture);
            return s;
        }
    auto tex = Acquire(path, o.rasterWidth, o.rasterHeight, true);
    if (!tex) return nullptr;
    auto s = std::make_shared<Sprite>();
    s->name = std::filesystem::path(path).stem().string();
    s->texture = tex;
    s->rect = {0, 0, static_cast<float>(tex->width), static_cast<float>(tex->height)};
    s->pivot = o.pivot;
    // Sprite::size divides by this, so zero or a negative value falls back to 100.
    s->pixelsPerUnit = o.pixelsPerUnit > 0 ? o.pixelsPerUnit : 100;
    sprites[key.str()] = s;
    return s;
}

std::shared_ptr<AudioClip> Assets::LoadAudioClip(const std::string& path) {
    // Only successful loads are cached; a refused or missing path is checked and logged again on
    // each call.
    if (auto it = clips.find(path); it != clips.end()) return it->second;
    if (!IsSafePath(path)) {
        Debug::LogError("Asset path refused (outside the assets folder): " + path);
        return nullptr;
    }
    std::string full = FullPath(path);
    if (!std::filesystem::exists(full)) {
        Debug::LogError("Asset not found: " + path);
        return nullptr;
    }
    auto c = std::make_shared<AudioClip>();
    c->path = path;
    c->name = std::filesystem::path(path).stem().string();
    const bool decoded = decodeAudio && decodeAudio(*c, full);
    if (!decoded) {
        std::string odd = LengthFromWavHeader(ReadFile(full), *c);
        // A decoder that failed has said so already; one line per file.
        if (!odd.empty() && !decodeAudio)
            Debug::LogError("Audio clip header is not usable (" + odd + "): " + path);
    }
    clips[path] = c;
    return c;
}

std::shared_ptr<Material> Assets::LoadMaterial(const std::string& shaderName,
                                               const std::string& texturePath) {
    // Materials are not cached, so callers can change one freely. Its texture is shared, though,
    // and the Repeat mode set below applies to everything else using that texture.
    auto m = std::make_shared<Material>(Shader::Find(shaderName.empty() ? "Sprites/Default" : shaderName));
    if (!texturePath.empty()) {
        m->mainTexture = LoadTexture(texturePath);
        if (m->mainTexture) m->mainTexture->wrapMode = TextureWrapMode::Repeat;
    }
    return m;
}

std::shared_ptr<Font> Assets::LoadFont(const std::string& path) {
    auto& f = fonts[path];
    if (!f) {
        // Only the path is recorded and the file is not checked here, so the result is never null,
        // even for a path that does not exist.
        f = std::make_shared<Font>();
        f->path = path;
    }
    return f;
}

} // namespace Engine
