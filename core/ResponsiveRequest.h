#pragma once

// A web request that a command on the user-interface thread needs before it can go on (the open
// of a project asking for the refreshed template of its index, the detailed bill's conversion,
// the feedback contact query). The request runs on a thread of its own; meanwhile this thread
// keeps running its events (paints, timers, posted messages), so the window keeps drawing itself
// and the progress strip shows the wait. User input is held back until the request is over, as
// while the strip is awaited, and then the command goes on where it stood. Nothing is locked
// across the request: whatever the request writes it replaces atomically, and what the command
// does with the answer (messages, files) it does on its own thread afterwards.
//
// The request ends by its own time limits, or at once when the program's close cancels the
// requests under way, so the wait is bounded by them.

#include <functional>

#include "core/HttpClient.h"

// Runs `request` on a worker thread and returns its result once it has ended.
bool RunRequestWhileResponsive(const std::function<bool()>& request);

// SendHttpRequest on a worker thread, with the wait above.
HttpReply SendHttpRequestWhileResponsive(const HttpRequest& request);
