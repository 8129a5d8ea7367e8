// What the tests of Bathyra's map widgets share: a settings file of their
// own, a recording prompt service, a binary HYD93 file to plot, and the
// map window shown and clicked.
#pragma once

#include "formats/hyd93/hyd93.h"
#include "foundation/fake_system.h"
#include "foundation/settings.h"
#include "map_mouse.h"
#include "mapwindow/view/map_window.h"
#include "programs/bathyra/engine/bathyra_state.h"
#include "support/recording_prompts.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>

#include <string>
#include <vector>

namespace marvik::bathyra {

inline std::string b93_bytes(const std::vector<hyd93::Record>& recs)
{
    std::string bytes;
    unsigned char buf[hyd93::binaryLength];
    for (const auto& r : recs) {
        hyd93::encode_binary(r, buf);
        bytes.append(reinterpret_cast<const char*>(buf), sizeof buf);
    }
    return bytes;
}

// A test with its own suite settings (user role zqm) and a state for the
// binary HYD93 file `recs`: one colour class, symbols of three pixels,
// small arrays.
class MapWidgetsTest : public ::testing::Test {
protected:
    explicit MapWidgetsTest(const std::vector<hyd93::Record>& recs)
        : env_{{"HOME", root_.file("home")},
               {"XDG_CONFIG_HOME", root_.file("user")},
               {"XDG_CONFIG_DIRS", root_.file("common")}}
    {
        sys_.programFile = root_.file("bin/Bathyra");
        sys_.folders[sfProgramFiles] = root_.file("opt");
        sys_.windowsDir = root_.file("etc");
        reset_suite_settings();
        root_.write("user/MARVIK-NG/marvik-ng.ini", "[General]\r\nVERSION=1.0\r\nUSER=zqm\r\n");
        st_.data.fileName = root_.write("d.b93", b93_bytes(recs));
        st_.data.format = dfB93;
        st_.data.type = dtTOPO;
        st_.data.valueScale = hyd93::valueScale;
        st_.units.noValue = -999999;
        st_.units.text = "meters";
        st_.plot.settings.colorCount = 1;
        st_.plot.settings.colorInterval = 10000;
        st_.plot.settings.startContour = -100000;
        st_.plot.settings.pixelSize = 3;
        st_.plotted.set_capacity(1000);
        st_.editLog.capacity = 100;
        st_.editLog.added.capacity = 100;
        st_.markers.capacity = 10;
        st_.size_arrays();
        st_.polygons.set_entry(PolygonEntry::idle);
    }
    ~MapWidgetsTest() override { reset_suite_settings(); }

    // Shows the window at a fixed size over 40..41 N, 70..69 W and lets the
    // program draw it as a file being opened.
    void show_map(MapWindow& w, MapProgramWindow& p)
    {
        w.resize(800, 600);
        w.show();
        QApplication::processEvents();
        w.state().mapLimits = Tlimits{lsZOOMED, 41000000, 40000000, -70000000, -69000000, false};
        w.state().origLimits = w.state().mapLimits;
        ASSERT_TRUE(p.draw_map(mtUSEROPENFILE));
    }
    QPoint at(MapWindow& w, std::int32_t lat, std::int32_t lon) { return mouse::at(w, lat, lon); }
    void click(MapWindow& w, QPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) { mouse::click(w, p, mods); }
    void double_click(MapWindow& w, QPoint p) { mouse::double_click(w, p); }
    void move(MapWindow& w, QPoint p) { mouse::move(w, p); }
    QColor pixel(MapWindow& w, QPoint p) { return mouse::pixel(w, p); }

    marvik::test::TempDir root_;
    marvik::test::EnvGuard env_;
    marvik::test::FakeSystem sys_;
    marvik::test::RecordingPrompts prompts_;
    BathyraState st_;
};

}  // namespace marvik::bathyra
