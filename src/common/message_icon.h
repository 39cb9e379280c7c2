#pragma once

namespace sondrel {

// What a message box shows beside its text: critical for failures, exclamation for refused input
// and warnings, question for confirmations, information for notices.
enum class MessageIcon { Critical, Exclamation, Question, Information };

} // namespace sondrel
