// Text-file decoding: reading in pieces gives exactly what decoding the whole gives, wherever
// the pieces end, and a written text reads back unchanged. The first byte chooses the piece size.
// Inputs from the generated seed up are decoded on several cores as a whole.
#include "platform/TextFile.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const qsizetype pieceSize = 1 + data[0] % 64;
    const QByteArray bytes = FuzzBytes(data + 1, size - 1);
    static SeveralCoreTally tally({"decoding"});
    tally.Input();
    const QString whole = tally.Run(0, [&] { return DecodeTextBytes(bytes); });
    FUZZ_CHECK(DecodeTextInPieces(bytes, pieceSize) == whole);
    FUZZ_CHECK(!whole.contains(u'\r'));
    FUZZ_CHECK(DecodeTextBytes(EncodeTextBytes(whole)) == whole);
    return 0;
}
