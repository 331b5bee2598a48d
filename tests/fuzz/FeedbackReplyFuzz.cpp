// Classifies arbitrary feedback replies: a contact number is always 1 to 20 ASCII digits.
#include <QByteArray>
#include <cstdint>
#include <cstdlib>

#include "app/account/AccountLinks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray reply(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> number = AccountLinks::ContactNumberFromReply(reply);
    if (!number) return 0;
    if (number->isEmpty() || number->size() > 20) abort();
    for (const QChar c : *number)
        if (c < u'0' || c > u'9') abort();
    return 0;
}
