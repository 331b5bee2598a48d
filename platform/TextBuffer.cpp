#include "platform/TextBuffer.h"

#include <algorithm>
#include <cstdint>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace {

// Below this a buffer comes from memory the allocator already holds, and advice gains nothing.
constexpr size_t kHugePageMinBytes = 4 << 20;

// Advice only: where huge pages are not available the buffer simply stays as it is.
void AdviseHugePages([[maybe_unused]] void* data, [[maybe_unused]] size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    if (bytes < kHugePageMinBytes) return;
    constexpr uintptr_t kPage = 4096;
    const uintptr_t begin = (reinterpret_cast<uintptr_t>(data) + kPage - 1) & ~(kPage - 1);
    const uintptr_t end = (reinterpret_cast<uintptr_t>(data) + bytes) & ~(kPage - 1);
    if (end > begin) madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#endif
}

}  // namespace

TextBuffer::TextBuffer(qsizetype capacity) { Grow(std::max<qsizetype>(capacity, 16)); }

void TextBuffer::Append(QStringView text) {
    std::copy_n(text.utf16(), text.size(), Reserve(text.size()));
    m_size += text.size();
}

void TextBuffer::AppendAscii(const char* begin, const char* end) {
    std::copy(begin, end, Reserve(end - begin));
    m_size += end - begin;
}

QString TextBuffer::Take() {
    m_text.truncate(m_size);
    m_size = 0;
    return std::move(m_text);
}

void TextBuffer::Grow(qsizetype needed) {
    // Uninitialised growth: only written characters are ever read.
    m_text.resize(std::max(m_text.size() * 2, needed));
    AdviseHugePages(m_text.data(), sizeof(char16_t) * static_cast<size_t>(m_text.size()));
}
