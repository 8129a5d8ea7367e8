// How a converter run or a merge reports to its form: the message list, the
// busy state (hourglass, buttons off) and the progress of the long loops.
#pragma once

#include "foundation/progress.h"

#include <string>

namespace marvik::columntools {

class RunView {
public:
    virtual ~RunView() = default;
    virtual void clear_messages() = 0;
    virtual void add_message(const std::string& line) = 0;
    virtual void set_busy(bool busy) = 0;
    virtual Progress& progress() = 0;
};

}  // namespace marvik::columntools
