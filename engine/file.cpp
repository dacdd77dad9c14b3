#include "engine/file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>

#include "engine/asset_search.h"
#include "engine/debuglog.h"
#include "engine/ending.h"

namespace {

// Large enough that per-row reads of a picture stay inside one system call's worth.
constexpr size_t STREAM_BUFFER_BYTES = 64 * 1024;

void Log(const char* line) { debugLog.Write(line, ""); }

[[noreturn]] void EndWith(const char* line) {
    Log(line);
    EndProgram(-1);
}

// A file opened for appending takes writes as well as one opened for writing.
bool MayWrite(int flags) { return (flags & (FILE_WRITE | FILE_APPEND)) != 0; }

void AppendMode(char* mode, char c) {
    size_t length = std::strlen(mode);
    mode[length] = c;
    mode[length + 1] = '\0';
}

// The descriptor flags of a stream mode ("r", "w+", "a", ...), as the C library opens them,
// and never waiting: a FIFO or a device would otherwise block the open (a FIFO for reading
// until something writes to it) and with it the whole game.
int DescriptorFlags(const char* streamMode) {
    const bool update = std::strchr(streamMode, '+') != nullptr;
    int flags = O_CLOEXEC | O_NONBLOCK;
    switch (streamMode[0]) {
        case 'r':
            return flags | (update ? O_RDWR : O_RDONLY);
        case 'w':
            return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_TRUNC;
        default:
            return flags | (update ? O_RDWR : O_WRONLY) | O_CREAT | O_APPEND;
    }
}

// What a path names when it is not a plain file, in words for the log.
const char* KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

void LogNotAFile(const char* path, const char* kind) {
    std::string line = std::string("File::Open: ") + path + " is " + kind + ", not a file.\n";
    Log(line.c_str());
}

}  // namespace

int OpenRegularFile(const char* path, int descriptorFlags, const char** kind) {
    *kind = nullptr;
    const int descriptor = open(path, descriptorFlags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (descriptor < 0) {
        // A FIFO opened for writing without a reader refuses with ENXIO rather than waiting.
        const int error = errno;
        struct stat info;
        if (stat(path, &info) == 0 && !S_ISREG(info.st_mode)) {
            *kind = KindOf(info.st_mode);
            errno = EINVAL;
        } else {
            errno = error;
        }
        return -1;
    }
    struct stat info {};
    if (fstat(descriptor, &info) != 0 || !S_ISREG(info.st_mode)) {
        *kind = KindOf(info.st_mode);
        close(descriptor);
        errno = EINVAL;
        return -1;
    }
    // A regular file never blocks; reads and writes go on as usual.
    fcntl(descriptor, F_SETFL, fcntl(descriptor, F_GETFL) & ~O_NONBLOCK);
    return descriptor;
}

std::string HostPath(const char* path) {
    std::string host(path);
    for (char& c : host)
        if (c == '\\') c = '/';
    return host;
}

File::File() = default;

File::File(const char* path, int openFlags) { Open(path, openFlags); }

File::~File() { Close(); }

int File::Exists(const char* path) {
    if (path == nullptr) return FILE_NOTFOUND;
    // Opened for reading without waiting, so a FIFO is found without blocking the caller.
    const int probe = open(SearchedHostPath(path).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (probe < 0) return FILE_NOTFOUND;
    close(probe);
    return FILE_EXISTS;
}

int File::Open(const char* path, int openFlags) {
    if (path == nullptr) {
        Log("File::Open: No file name given.\n");
        return FILE_NOTFOUND;
    }
    char built[5] = {};
    if (openFlags & FILE_APPEND) {
        if (openFlags & FILE_READ) EndWith("File::Open: Cannot open file in both APPEND and READ modes.\n");
        if (openFlags & FILE_WRITE) EndWith("File::Open: Cannot open file in both APPEND and WRITE modes.\n");
        AppendMode(built, 'a');
        if (!(openFlags & FILE_AUTOCREATE) && Exists(path) == FILE_NOTFOUND) {
            Log("File::Open: File does not exist for append. (Use FILE_AUTOCREATE if desired)\n");
            return FILE_NOTFOUND;
        }
        if (!(openFlags & FILE_LEAVEEOF)) AppendMode(built, '+');
    } else {
        if (openFlags & FILE_LEAVEEOF)
            Log("File::Open: (Warning only) FILE_LEAVEEOF only has meaning with FILE_APPEND.\n");
        bool reading = openFlags & FILE_READ;
        bool writing = openFlags & FILE_WRITE;
        bool autocreate = openFlags & FILE_AUTOCREATE;
        if (reading && writing) {
            if (autocreate) {
                std::strcpy(built, "w+");
            } else {
                if (Exists(path) == FILE_NOTFOUND) {
                    Log("File::Open: File does not exist for read/write. (Use FILE_AUTOCREATE if desired)\n");
                    return FILE_NOTFOUND;
                }
                std::strcpy(built, "r+");
            }
        } else if (reading) {
            if (autocreate)
                Log("File::Open: (Warning only) FILE_AUTOCREATE has no meaning when using FILE_READ without "
                    "FILE_APPEND or FILE_WRITE.\n");
            if (Exists(path) == FILE_NOTFOUND) {
                Log("File::Open: File does not exist for read.\n");
                return FILE_NOTFOUND;
            }
            std::strcpy(built, "r");
        } else if (writing) {
            if (!autocreate && Exists(path) == FILE_NOTFOUND) {
                Log("File::Open: File does not exist for write (Use FILE_AUTOCREATE is desired).\n");
                return FILE_NOTFOUND;
            }
            std::strcpy(built, "w");
        } else {
            EndWith("File::Open: Must open file using FILE_APPEND, FILE_READ, or FILE_WRITE.\n");
        }
    }
    if (openFlags & FILE_NOTOPEN) EndWith("File::Open: Cannot open a file using FILE_NOTOPEN command!!\n");
    bool random = openFlags & FILE_RANDOM;
    bool sequential = openFlags & FILE_SEQUENTIAL;
    if (random && sequential) EndWith("File::Open: Cannot open in SEQUENTIAL and RANDOM access modes.\n");
    if (random) {
        AppendMode(built, 'b');
    } else if (sequential) {
        AppendMode(built, 't');
    } else {
        EndWith("File::Open: Must open in SEQUENTIAL or RANDOM access mode.\n");
    }

    // A stream still open from an earlier Open is closed (and flushed) first, so that
    // nothing written to it is lost.
    Close();
    name = path;
    flags = openFlags;
    std::memcpy(mode, built, sizeof mode);
    // This system has no text-mode translation: the stream takes the mode without 't'.
    char streamMode[5] = {};
    for (size_t in = 0, out = 0; built[in] != '\0'; ++in)
        if (built[in] != 't') streamMode[out++] = built[in];
    // Only a regular file is opened: a FIFO, a device or a folder in a file's place is
    // refused as a missing file would be, so each kind of file gives its own error. An
    // existing file ("r", "r+") may come from the folder of a mission played from its
    // folder, as Exists found it.
    const std::string host = built[0] == 'r' ? SearchedHostPath(path) : HostPath(path);
    const char* kind = nullptr;
    const int descriptor = OpenRegularFile(host.c_str(), DescriptorFlags(streamMode), &kind);
    if (descriptor < 0 && kind != nullptr) {
        LogNotAFile(path, kind);
        flags = FILE_NOTOPEN;
        return FILE_NOTFOUND;
    }
    if (descriptor >= 0) stream = fdopen(descriptor, streamMode);
    if (stream == nullptr) {
        if (descriptor >= 0) close(descriptor);
        EndWith("File::Open: Unable to open file (reason unknown)\n");
    }
    // The C library ignores the size when it is to find the buffer itself (it takes the
    // file system's block, 4 KiB): the buffer is given, or the stream keeps its own.
    streamBuffer.reset(new (std::nothrow) char[STREAM_BUFFER_BYTES]);
    if (streamBuffer != nullptr) std::setvbuf(stream, streamBuffer.get(), _IOFBF, STREAM_BUFFER_BYTES);
    return FILE_OK;
}

void File::AttachStream(std::FILE* memoryStream, int openFlags, const char* streamName) {
    Close();
    stream = memoryStream;
    flags = openFlags;
    name = streamName;
}

int File::Close() {
    int result = FILE_OK;
    if (stream != nullptr) {
        // Writes wait in the stream's buffer: a full disk shows only here.
        bool flushed = std::fflush(stream) == 0 && !std::ferror(stream);
        bool closed = std::fclose(stream) == 0;
        if (!flushed || !closed) result = FILE_WRITEERROR;
        stream = nullptr;
    }
    streamBuffer.reset();  // only once the stream that used it is closed
    flags = FILE_NOTOPEN;
    return result;
}

int File::Read(int count, void* buffer) {
    if (stream == nullptr) return FILE_READERROR;
    int result = (flags & FILE_READ) ? FILE_OK : FILE_NOTREAD;
    if (count <= 0) return result;
    size_t got = std::fread(buffer, static_cast<size_t>(count), 1, stream);
    if (result != FILE_OK) return result;
    if (got == 1) return FILE_OK;
    return std::feof(stream) ? FILE_EOF : FILE_READERROR;
}

int File::Write(int count, const void* buffer) {
    if (stream == nullptr) return FILE_WRITEERROR;
    int result = MayWrite(flags) ? FILE_OK : FILE_NOTWRITE;
    if (count <= 0) return result;
    size_t put = std::fwrite(buffer, static_cast<size_t>(count), 1, stream);
    if (result != FILE_OK) return result;
    return put == 1 ? FILE_OK : FILE_WRITEERROR;
}

int File::ReadWord(void* target) { return Read(2, target); }
int File::ReadLong(void* target) { return Read(4, target); }

int File::WriteWord(uint32_t value) {
    uint16_t low = static_cast<uint16_t>(value);
    return Write(2, &low);
}

int File::WriteLong(uint32_t value) { return Write(4, &value); }

int File::ReadChar(char* target) {
    if (stream == nullptr) {
        *target = static_cast<char>(0xFF);
        return FILE_READERROR;
    }
    int c = std::fgetc(stream);
    *target = static_cast<char>(c == EOF ? 0xFF : c);
    if (!(flags & FILE_READ)) return FILE_NOTREAD;
    if (std::feof(stream)) return FILE_EOF;
    if (std::ferror(stream)) return FILE_READERROR;
    return FILE_OK;
}

int File::WriteChar(char c) {
    if (stream == nullptr) return FILE_WRITEERROR;
    std::fputc(static_cast<unsigned char>(c), stream);
    if (!MayWrite(flags)) return FILE_NOTWRITE;
    if (std::ferror(stream)) return FILE_WRITEERROR;
    return FILE_OK;
}

int File::ReadLine(char* buffer) {
    if (stream == nullptr) {
        buffer[0] = '\0';
        return FILE_READERROR;
    }
    if (std::fgets(buffer, 500, stream) == nullptr) buffer[0] = '\0';
    return std::feof(stream) ? 1 : 0;
}

int File::WriteString(const char* text) {
    if (stream == nullptr) return FILE_WRITEERROR;
    std::fputs(text, stream);
    return FILE_OK;
}

int File::Seek(long position) {
    if (stream == nullptr) return -1;
    if (position == -1) return std::fseek(stream, 0, SEEK_SET);
    if (position == -2) return std::fseek(stream, 0, SEEK_END);
    return std::fseek(stream, position, SEEK_SET);
}

int32_t File::Tell() {
    if (stream == nullptr) return -1;
    return static_cast<int32_t>(std::ftell(stream));
}

long File::Size() {
    if (stream == nullptr) return -1;
    long here = std::ftell(stream);
    std::fseek(stream, 0, SEEK_END);
    long size = std::ftell(stream);
    std::fseek(stream, here, SEEK_SET);
    return size;
}

// --- ByteOrder ---------------------------------------------------------------------

namespace {

uint8_t U8(uint8_t raw) { return raw; }
int8_t S8(uint8_t raw) { return static_cast<int8_t>(raw); }
uint8_t WU8(uint8_t value) { return value; }
uint8_t WS8(int8_t value) { return static_cast<uint8_t>(value); }

uint16_t U16L(uint16_t raw) { return raw; }
int16_t S16L(uint16_t raw) { return static_cast<int16_t>(raw); }
uint32_t U32L(uint32_t raw) { return raw; }
int32_t S32L(uint32_t raw) { return static_cast<int32_t>(raw); }
uint16_t WS16L(int16_t value) { return static_cast<uint16_t>(value); }
uint32_t WS32L(int32_t value) { return static_cast<uint32_t>(value); }
// Floats are the raw bits reinterpreted, not the integer converted numerically.
float F32L(uint32_t raw) { return std::bit_cast<float>(raw); }
double F64L(uint64_t raw) { return std::bit_cast<double>(raw); }
uint32_t WF32L(float value) { return std::bit_cast<uint32_t>(value); }
uint64_t WF64L(double value) { return std::bit_cast<uint64_t>(value); }

uint16_t U16M(uint16_t raw) { return __builtin_bswap16(raw); }
int16_t S16M(uint16_t raw) { return static_cast<int16_t>(__builtin_bswap16(raw)); }
uint32_t U32M(uint32_t raw) { return __builtin_bswap32(raw); }
int32_t S32M(uint32_t raw) { return static_cast<int32_t>(__builtin_bswap32(raw)); }
uint16_t WS16M(int16_t value) { return __builtin_bswap16(static_cast<uint16_t>(value)); }
uint32_t WS32M(int32_t value) { return __builtin_bswap32(static_cast<uint32_t>(value)); }
float F32M(uint32_t raw) { return std::bit_cast<float>(__builtin_bswap32(raw)); }
double F64M(uint64_t raw) { return std::bit_cast<double>(__builtin_bswap64(raw)); }
uint32_t WF32M(float value) { return __builtin_bswap32(std::bit_cast<uint32_t>(value)); }
uint64_t WF64M(double value) { return __builtin_bswap64(std::bit_cast<uint64_t>(value)); }

}  // namespace

void ByteOrder::SetOrder(int newOrder) {
    order = newOrder;
    ReadU8 = U8;
    ReadS8 = S8;
    WriteU8 = WU8;
    WriteS8 = WS8;
    if (order == MBF) {
        ReadU16 = U16M;
        ReadS16 = S16M;
        ReadU32 = U32M;
        ReadS32 = S32M;
        ReadF32 = F32M;
        ReadF64 = F64M;
        WriteU16 = U16M;  // a swap is its own inverse
        WriteS16 = WS16M;
        WriteU32 = U32M;
        WriteS32 = WS32M;
        WriteF32 = WF32M;
        WriteF64 = WF64M;
    } else {
        ReadU16 = U16L;
        ReadS16 = S16L;
        ReadU32 = U32L;
        ReadS32 = S32L;
        ReadF32 = F32L;
        ReadF64 = F64L;
        WriteU16 = U16L;
        WriteS16 = WS16L;
        WriteU32 = U32L;
        WriteS32 = WS32L;
        WriteF32 = WF32L;
        WriteF64 = WF64L;
    }
}
