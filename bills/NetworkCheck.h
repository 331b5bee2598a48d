#pragma once

// Whether the web service can be reached: a GET of the configured check page, online on any
// complete reply with a 2xx status, as every request of the program. An empty or unusable URL
// counts as offline. Blocks for at most the request's time-outs.

#include <QString>

bool CheckNetwork(const QString& url);
