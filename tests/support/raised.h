// The message a call raises, for tests of routines that report a failure to
// their caller instead of showing it.
#pragma once

#include "foundation/records.h"

#include <string>

namespace marvik::test {

// The MyException message `call` raised; "(nothing raised)" when it returned.
template <class Call>
std::string raised_message(Call&& call)
{
    try {
        call();
    } catch (const MyException& e) {
        return e.what();
    }
    return "(nothing raised)";
}

}  // namespace marvik::test
