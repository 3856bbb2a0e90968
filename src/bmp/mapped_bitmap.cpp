/*
 * Shows an uncompressed 24- or 32-bit bitmap as a picture straight from the file's bytes, and
 * copies it to memory only when it is first changed. MappedFile supplies the bytes, through a
 * memory mapping or, on Windows, a full read. MappedBitmapPicture::open checks the headers and
 * works out where the rows lie; reads use those rows until a setter calls inMemory, after which
 * the copy answers everything and the file is released. Copying and screen encoding both end by
 * asking whether a page of the mapping was lost on the way, since that is known only after the
 * reads.
 */
#include "bmp/mapped_bitmap.h"

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "core/cell_encoder.h"
#include "core/error.h"

#ifndef _WIN32
#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace mikropic {

#ifndef _WIN32

namespace {

// A file that shrinks while it is mapped makes reading its lost pages raise SIGBUS. The handler puts a page of
// zeros where the fault was, notes the loss and lets the read go on; the reader then reports the file as cut
// short. Faults outside the mapping get the default action, as before the handler.
std::atomic<const char*> g_guardedStart{nullptr};
// Used by the handler together with the start address, so guard stores it first; a new start is
// then never seen with the old length.
std::atomic<std::size_t> g_guardedLength{0};
// The type the language provides for a flag that a signal handler sets and ordinary code reads.
volatile std::sig_atomic_t g_pagesLost = 0;
long g_pageSize = 4096;

// Returning from the handler repeats the read that faulted. After a page has been replaced the
// read succeeds; after the default action has been restored the fault comes again and ends the
// process.
void onBusError(int, siginfo_t* info, void*) {
    const auto* address = static_cast<const char*>(info->si_addr);
    const char* start = g_guardedStart.load();
    if (start != nullptr && address >= start && address < start + g_guardedLength.load()) {
        // Rounds down to the start of the page, as a fixed mapping needs: with pages of 4096
        // bytes, 0x5123 becomes 0x5000. This relies on the page size being a power of two.
        const auto page = reinterpret_cast<std::uintptr_t>(address) & ~static_cast<std::uintptr_t>(g_pageSize - 1);
        if (::mmap(reinterpret_cast<void*>(page), static_cast<std::size_t>(g_pageSize), PROT_READ,
                   MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0) != MAP_FAILED) {
            g_pagesLost = 1;
            return;
        }
    }
    ::signal(SIGBUS, SIG_DFL);
}

// Makes a mapping the one the handler watches, in place of the one before.
void guard(const void* mapping, std::size_t length) {
    // A static initialiser runs once, so the handler is installed, and the page size read, with
    // the first mapping only.
    static const bool installed = [] {
        g_pageSize = ::sysconf(_SC_PAGESIZE);
        struct sigaction action {};
        action.sa_sigaction = onBusError;
        action.sa_flags = SA_SIGINFO;
        sigemptyset(&action.sa_mask);
        return ::sigaction(SIGBUS, &action, nullptr) == 0;
    }();
    (void)installed;
    // Cleared before the new range is announced, so that a loss in an earlier mapping is not
    // blamed on this one.
    g_pagesLost = 0;
    g_guardedLength.store(length);
    g_guardedStart.store(static_cast<const char*>(mapping));
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path) {
    // Without O_NONBLOCK, opening a pipe that nobody writes would wait for ever.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return nullptr;
    }
    struct stat info {};
    void* mapping = MAP_FAILED;
    // An empty file cannot be mapped, and the sign of the size is checked before the casts to
    // unsigned types. Asking the descriptor and not the path makes sure that the file examined is
    // the file mapped.
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) && info.st_size > 0 &&
        static_cast<std::uint64_t>(info.st_size) <= kLargestPictureFile) {
        mapping = ::mmap(nullptr, static_cast<std::size_t>(info.st_size), PROT_READ, MAP_PRIVATE, descriptor, 0);
    }
    ::close(descriptor);
    // The mapping outlives the descriptor, which is closed above whether or not the mapping
    // succeeded.
    if (mapping == MAP_FAILED) {
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_mapping = mapping;
    file->m_bytes = {static_cast<const std::uint8_t*>(mapping), static_cast<std::size_t>(info.st_size)};
    // Guarded before the object is handed out, so that even the reading of the headers is covered.
    guard(mapping, file->m_bytes.size());
    return file;
}

MappedFile::~MappedFile() {
    if (m_mapping != nullptr) {
        // The guard is lifted before the unmapping; otherwise the handler could put a page of
        // zeros at addresses that no longer belong to this file.
        if (g_guardedStart.load() == m_mapping) {
            g_guardedStart.store(nullptr);
        }
        ::munmap(m_mapping, m_bytes.size());
    }
}

bool MappedFile::intact() const {
    // The flag speaks of the guarded mapping, so it is consulted only when that is this one.
    return g_guardedStart.load() != m_mapping || g_pagesLost == 0;
}

#else

std::unique_ptr<MappedFile> MappedFile::open(const std::string& path) {
    // Opened at its end, so that tellg gives the size; the path is taken as UTF-8.
    std::ifstream in(std::filesystem::u8path(path), std::ios::binary | std::ios::ate);
    if (!in) {
        return nullptr;
    }
    const auto size = static_cast<std::size_t>(in.tellg());
    if (size > kLargestPictureFile) {
        return nullptr;
    }
    std::unique_ptr<MappedFile> file(new MappedFile);
    file->m_copy = std::make_unique<std::uint8_t[]>(size);
    in.seekg(0);
    if (!in.read(reinterpret_cast<char*>(file->m_copy.get()), static_cast<std::streamsize>(size))) {
        return nullptr;
    }
    file->m_bytes = {file->m_copy.get(), size};
    return file;
}

MappedFile::~MappedFile() = default;

bool MappedFile::intact() const {
    // The bytes are a private copy, which later changes to the file cannot reach.
    return true;
}

#endif

std::unique_ptr<MappedBitmapPicture> MappedBitmapPicture::open(const std::string& path) {
    std::unique_ptr<MappedFile> file = MappedFile::open(path);
    if (!file) {
        return nullptr;
    }
    BitmapLayout layout;
    try {
        layout = ReadBitmapLayout(file->bytes());
    } catch (const Error&) {
        // A file whose headers are refused gives null, just like one that cannot be opened or has
        // another pixel format.
        return nullptr;
    }
    // In both these formats a pixel starts with its blue, green and red bytes, so neither a
    // palette nor masks have to be kept.
    if (layout.encoding != BitmapEncoding::Rgb || (layout.bitsPerPixel != 24 && layout.bitsPerPixel != 32)) {
        return nullptr;
    }
    // ReadBitmapLayout has checked that every row lies within the file (the last one's padding aside).
    const auto rowBytes = static_cast<std::ptrdiff_t>(layout.rowBytes);
    const std::uint8_t* firstStored = file->bytes().data() + layout.pixelOffset;
    Rows rows;
    // Rows are addressed from the top of the picture. With 3 bottom-up rows of 12 bytes the top
    // one starts 24 bytes in and each step is -12, which is why the row length is signed.
    rows.first = layout.topDown ? firstStored : firstStored + (layout.height - 1) * rowBytes;
    rows.rowStep = layout.topDown ? rowBytes : -rowBytes;
    rows.bytesPerPixel = layout.bitsPerPixel / 8;
    rows.width = layout.width;
    rows.height = layout.height;
    // Moving the owner does not move the bytes, so the row pointer stays valid.
    return std::unique_ptr<MappedBitmapPicture>(new MappedBitmapPicture(std::move(file), rows));
}

MappedBitmapPicture::MappedBitmapPicture(std::unique_ptr<MappedFile> file, Rows rows)
    : m_file(std::move(file)), m_rows(rows) {}

int MappedBitmapPicture::width() const {
    return m_memory ? m_memory->width() : m_rows.width;
}

int MappedBitmapPicture::height() const {
    return m_memory ? m_memory->height() : m_rows.height;
}

Colour MappedBitmapPicture::pixel(int x, int y) const {
    return m_memory ? m_memory->pixel(x, y) : m_rows.pixel(x, y);
}

// Makes the copy on the first change and returns it from then on. The arguments say how much the
// caller will keep, so that pixels about to be cut off are not copied.
MemoryPicture& MappedBitmapPicture::inMemory(int keptWidth, int keptHeight) {
    if (!m_memory) {
        // A wider size copies just what exists: going from 640 to 800 copies 640 columns, and
        // setWidth on the copy does the rest.
        const int width = std::clamp(keptWidth, 0, m_rows.width);
        const int height = std::clamp(keptHeight, 0, m_rows.height);
        MemoryPicture copy(width, height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                copy.setPixel(x, y, m_rows.pixel(x, y));
            }
        }
        // Checked while the copy is still local: if it throws, the picture goes on using the file
        // as before.
        requireIntact();
        m_memory = std::move(copy);
        // After this the row pointer leads nowhere, so each reader has to look at m_memory before
        // it uses m_rows.
        m_file.reset();
    }
    return *m_memory;
}

void MappedBitmapPicture::setWidth(int width) {
    inMemory(width, m_rows.height).setWidth(width);
}

void MappedBitmapPicture::setHeight(int height) {
    inMemory(m_rows.width, height).setHeight(height);
}

void MappedBitmapPicture::setPixel(int x, int y, Colour colour) {
    inMemory(m_rows.width, m_rows.height).setPixel(x, y, colour);
}

Bytes MappedBitmapPicture::encodeScreenBlock(int width, int height, const ScreenFraming& framing) const {
    if (m_memory) {
        return m_memory->encodeScreenBlock(width, height, framing);
    }
    Bytes block = EncodeScreenBlock(m_rows, width, height, framing);
    // Comes after the encoding because the reads themselves reveal a loss; a block that may hold
    // zeros in place of pixels is then dropped.
    requireIntact();
    return block;
}

// Needs m_file, so it may be called only while the picture has not yet moved to memory.
void MappedBitmapPicture::requireIntact() const {
    if (!m_file->intact()) {
        throw Error(kStreamReadErrorText);
    }
}

}  // namespace mikropic
