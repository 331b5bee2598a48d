// The line reader of the progress-strip channel, fed with arbitrary bytes in pieces whose
// sizes come from the input itself. Whatever arrives, every message read must be well formed.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/ProgressStripChannelReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const int piece = 1 + data[0] % 16;
    const QByteArrayView stream(reinterpret_cast<const char*>(data) + 1, qsizetype(size - 1));
    ProgressStripChannelReader reader;
    for (qsizetype at = 0; at < stream.size(); at += piece) {
        for (const ProgressStripMessage& message :
             reader.Feed(stream.sliced(at, std::min<qsizetype>(piece, stream.size() - at)))) {
            const int limit = ProgressStripChannelReader::kMaxCoordinate;
            const QRect& r = message.rect;
            if (message.kind == ProgressStripMessage::Notify &&
                message.code != ProgressStripChannelReader::kStripReadyCode)
                __builtin_trap();
            if (message.kind == ProgressStripMessage::Place &&
                (r.x() < -limit || r.x() > limit || r.y() < -limit || r.y() > limit || r.width() < 0 ||
                 r.width() > limit || r.height() < 0 || r.height() > limit))
                __builtin_trap();
        }
    }
    return 0;
}
