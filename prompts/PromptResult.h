#pragma once

// Results of the program's prompts. Only OK and No carry a decision: a caller treats every
// other result as Cancel, so that closing a prompt never discards work.
enum PromptResult : int {
    IDOK = 1,
    IDCANCEL = 2,
    IDNO = 7,
};
