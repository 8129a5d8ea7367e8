// A small plotted picture for the identify and editing tests: records put
// straight into the plotted array at chosen pixels, and a window stand-in
// that records the pointers drawn, the redraws and the option questions.
#pragma once

#include "programs/bathyra/engine/edit/record_editor.h"
#include "view_fixture.h"

#include <deque>
#include <string>
#include <vector>

namespace marvik::bathyra::fixture {

inline TplottedRecord plotted_rec(std::int32_t numread, int x, int y, std::int32_t depth, std::int16_t code = 711,
                                  const std::string& survid = "S1")
{
    TplottedRecord r;
    r.numread = numread;
    r.survid = survid;
    r.x = static_cast<std::int16_t>(x);
    r.y = static_cast<std::int16_t>(y);
    r.lat = 40000000 + (100 - y) * 10000;
    r.lon = -70000000 + x * 10000;
    r.depth = depth;
    r.type_ccode = code;
    return r;
}

// A state of the given format with small lists and the given plotted records.
inline BathyraState edit_state(TdataFormat format, const std::vector<TplottedRecord>& recs, TdataType type = dtTOPO)
{
    BathyraState s;
    s.data.format = format;
    s.data.type = type;
    s.units.noValue = -999999;
    s.units.text = "meters";
    s.data.paramName = "Depth";
    s.plotted.set_capacity(100);
    s.editLog.capacity = 20;
    s.editLog.added.capacity = 20;
    s.markers.capacity = 10;
    s.size_arrays();
    s.plot.settings.pixelSize = 1;
    for (const TplottedRecord& r : recs) *s.plotted.next() = r;
    s.plot.fileRecordCount = 50;
    // As a plot that kept every record it counted leaves it.
    s.edit.plotted("", true, true);
    return s;
}

class FakeEditHost : public EditHost {
public:
    explicit FakeEditHost(MapState m = view_40_70()) : map_(m) {}
    std::vector<std::string> pointers;  // "mark 10,20"
    std::vector<TuserMapType> redraws;
    std::deque<int> options;  // answers of the option dialog (default Cancel)
    std::vector<std::string> optionItems;
    int viewItemsEnabled = 0;
    CartoCodeTable* table = nullptr;

    MapState& map() override { return map_; }
    // The map's tool: the next click places a new record, or Ctrl-clicks
    // pick interpolation seeds.
    bool placing() const { return map_.tools.current_as<AddRecordTool>() != nullptr; }
    bool seeding() const { return map_.tools.find<SeedingTool>() != nullptr; }
    bool hand_cursor() const
    {
        const MapTool* t = map_.tools.current();
        return t && t->cursor() == MapCursor::HandPoint;
    }
    void draw_pointer(int x, int y, const std::string& type, int) override
    {
        pointers.push_back(type + " " + std::to_string(x) + "," + std::to_string(y));
    }
    bool redraw(TuserMapType reason) override { return redraws.push_back(reason), true; }
    int choose_option(const std::string& note, const std::vector<std::string>& items, const std::string& help) override
    {
        optionItems.push_back(note + ": " + items.front() + " / " + items.back() + " (" + help + ")");
        if (options.empty()) return -1;
        int a = options.front();
        options.pop_front();
        return a;
    }
    int label_height(const std::string&) override { return 20; }
    void enable_view_items() override { ++viewItemsEnabled; }
    CartoCodeTable* carto() override { return table; }

private:
    MapState map_;
};

}  // namespace marvik::bathyra::fixture
