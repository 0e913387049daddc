#pragma once
// C streams over strings, for feeding the converter's reader and catching
// its writer's output without files.

#include <cstdio>
#include <cstdlib>
#include <string>

// A stream that reads text; close it with std::fclose.
inline std::FILE* reading(const std::string& text) {
    // fmemopen refuses an empty buffer; /dev/null reads as nothing.
    if (text.empty()) return std::fopen("/dev/null", "rb");
    return fmemopen(const_cast<char*>(text.data()), text.size(), "r");
}

// A stream that collects what is written to it.
class collected_output {
public:
    collected_output() : stream_(open_memstream(&data_, &size_)) {}
    ~collected_output() {
        if (stream_) std::fclose(stream_);
        std::free(data_);
    }
    collected_output(const collected_output&) = delete;
    collected_output& operator=(const collected_output&) = delete;

    std::FILE* stream() const { return stream_; }
    std::string text() {
        std::fflush(stream_);
        return std::string(data_, size_);
    }

private:
    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::FILE* stream_;
};
