// The warnings ("WARNING: ...", "ERROR: ...") of one load, collected instead of shown, so
// that loads running at the same time keep their warnings apart.
#pragma once

#include <vector>

#include "archive/message_sink.h"
#include "archive/text.h"

namespace kelvarn {

using Warnings = std::vector<Text>;

// A message sink that appends every text to a list the caller owns (and keeps alive
// while the sink is used).
class WarningCollector : public MessageSink {
public:
    explicit WarningCollector(Warnings& into) : into_(into) {}
    void Show(const Text& text, bool) override { into_.push_back(text); }

private:
    Warnings& into_;
};

}  // namespace kelvarn
