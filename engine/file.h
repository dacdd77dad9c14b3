// A guarded file stream with a fixed vocabulary of open flags, typed reads and writes that
// return status codes, and ByteOrder, the converters between raw file bytes and numbers
// for files of either byte order. Backslashes in paths are turned into '/'.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

enum FileFlag : int {
    FILE_NOTOPEN = 1,
    FILE_RANDOM = 2,      // binary stream
    FILE_SEQUENTIAL = 4,  // text stream
    FILE_READ = 8,
    FILE_WRITE = 16,
    FILE_APPEND = 32,
    FILE_AUTOCREATE = 64,
    FILE_LEAVEEOF = 128,  // with FILE_APPEND: append only, no reading
};

enum FileStatus : int {
    FILE_OK = 0,
    FILE_EOF = 1,
    FILE_READERROR = 2,
    FILE_WRITEERROR = 3,
    FILE_NOTREAD = 4,
    FILE_NOTWRITE = 5,
    FILE_NOTFOUND = 6,
    FILE_EXISTS = 7,
};

// Turns a path written with backslashes into one for this system.
std::string HostPath(const char* path);

// Opens path with open(2)'s flags (O_RDONLY, O_WRONLY | O_CREAT ...) without ever waiting,
// and keeps it only when it is a regular file: a FIFO, a device or a folder in a file's
// place would block a reader or be no file at all. The descriptor (blocking again, closed on
// exec), or -1 with errno set; *kind then names what stood there ("a FIFO", "a folder",
// "a device") when that was the reason, else it is null. Every file the program reads or
// writes is opened through here.
int OpenRegularFile(const char* path, int descriptorFlags, const char** kind);

class File {
public:
    File();
    File(const char* path, int flags);
    ~File();
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // 0, or FILE_NOTFOUND for a missing file, a null path or anything that is not a regular
    // file (a FIFO, a device, a folder: logged as such); invalid flags end the program.
    int Open(const char* path, int flags);
    // Flushes and closes. FILE_WRITEERROR when buffered writes could not be flushed or the
    // stream reported an error on closing: what was written did not all reach the file.
    int Close();
    static int Exists(const char* path);  // FILE_NOTFOUND for a null path

    // On a closed File the reads give FILE_READERROR, the writes FILE_WRITEERROR, Seek a
    // non-zero result and Tell -1; nothing is touched.

    int Read(int count, void* buffer);
    int Write(int count, const void* buffer);
    int ReadWord(void* target);
    int ReadLong(void* target);
    int WriteWord(uint32_t value);
    int WriteLong(uint32_t value);
    int ReadChar(char* target);
    int WriteChar(char c);
    int ReadLine(char* buffer);  // buffer of at least 500 bytes; FILE_READERROR when closed
    int WriteString(const char* text);
    int Seek(long position);  // -1 start, -2 end, else bytes from the start
    int32_t Tell();
    long Size();  // bytes in the file; -1 when closed

    int Flags() const { return flags; }
    const char* Name() const { return name.c_str(); }
    // The mode string the last Open built ("rb", "a+t", ...), as given to the stream.
    const char* Mode() const { return mode; }
    bool IsOpen() const { return stream != nullptr; }

    // Lets a test or fuzz target hand an in-memory stream to the readers; the File
    // takes ownership and closes it.
    void AttachStream(std::FILE* memoryStream, int openFlags, const char* streamName);

private:
    int flags = FILE_NOTOPEN;
    std::string name;  // the path of the last Open; any length
    char mode[5] = {};
    std::FILE* stream = nullptr;
    std::unique_ptr<char[]> streamBuffer;  // the stream's buffer while it is open
};

enum ByteOrderKind : int { LBF = 0, MBF = 1 };

// Sixteen converter slots: eight readers taking the raw bytes (held in an integer in
// memory order) and eight writers returning the raw pattern to write.
class ByteOrder {
public:
    ByteOrder() { SetOrder(LBF); }
    void SetOrder(int newOrder);
    int Order() const { return order; }

    uint8_t (*ReadU8)(uint8_t raw);
    int8_t (*ReadS8)(uint8_t raw);
    uint16_t (*ReadU16)(uint16_t raw);
    int16_t (*ReadS16)(uint16_t raw);
    uint32_t (*ReadU32)(uint32_t raw);
    int32_t (*ReadS32)(uint32_t raw);
    float (*ReadF32)(uint32_t raw);
    double (*ReadF64)(uint64_t raw);
    uint8_t (*WriteU8)(uint8_t value);
    uint8_t (*WriteS8)(int8_t value);
    uint16_t (*WriteU16)(uint16_t value);
    uint16_t (*WriteS16)(int16_t value);
    uint32_t (*WriteU32)(uint32_t value);
    uint32_t (*WriteS32)(int32_t value);
    uint32_t (*WriteF32)(float value);
    uint64_t (*WriteF64)(double value);

private:
    int order = LBF;
};
