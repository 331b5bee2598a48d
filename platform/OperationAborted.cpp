/*
 * Turns OperationAborted into a false result; other exceptions pass through to the caller.
 */
#include "platform/OperationAborted.h"

bool RunGuarded(const std::function<void()>& action) {
    try {
        action();
        return true;
    } catch (const OperationAborted&) {
        return false;
    }
}
