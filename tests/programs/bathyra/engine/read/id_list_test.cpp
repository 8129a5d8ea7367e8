#include "programs/bathyra/engine/id_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace marvik::bathyra;

namespace {

std::vector<std::string> listed(const IdList& ids) { return {ids.begin(), ids.end()}; }

}  // namespace

// A collector over a list that holds identifiers already, taking more after
// a flush: the list ends as inserting each as it came would leave it, the
// spelling met first kept, and a position is found for each.
TEST(IdCollector, JoinsAListThatHoldsIdentifiers)
{
    IdList ids{"b", "D", "LongIdentifier1"};
    IdList model = ids;
    {
        IdCollector c(ids);
        const std::vector<std::string> first = {"a", "B", "c", "c", "longidentifier2", "E", "LONGIDENTIFIER1", "d"};
        for (const std::string& id : first) {
            c.add(id);
            model.insert(id);
        }
        c.flush();
        EXPECT_EQ(listed(ids), listed(model));
        for (const char* id : {"AA", "a", "Zz", "e", "bb"}) {
            c.add(id);
            model.insert(id);
        }
    }
    EXPECT_EQ(listed(ids), listed(model));
    EXPECT_EQ(listed(ids), (std::vector<std::string>{"a", "AA", "b", "bb", "c", "D", "E", "LongIdentifier1",
                                                     "longidentifier2", "Zz"}));
    const IdPositions positions(ids);
    for (std::size_t k = 0; k < model.size(); ++k)
        EXPECT_EQ(positions.position(listed(model)[k]), static_cast<std::int32_t>(k));
    EXPECT_EQ(positions.position("LONGIDENTIFIER2"), 8);
    EXPECT_EQ(positions.position("longidentifier3"), -1);
}
