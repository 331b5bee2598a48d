#pragma once

// A command that must end at once after it has told the user why (for instance after a file
// could not be read) throws OperationAborted. Every entry point of the message layer (sent and
// posted messages, timers, and the widget callbacks that run guarded) catches it, so the rest
// of the command does not run and the program goes on. Nothing else throws across modules.

#include <exception>
#include <functional>

struct OperationAborted : std::exception {
    const char* what() const noexcept override { return "operation aborted"; }
};

// Runs the action; returns false when it ended with OperationAborted.
bool RunGuarded(const std::function<void()>& action);
