// The histogram and profile windows as the programs make them: through the
// chart module, opened on first use, which takes the program's help along.
#include "mapwindow/tools/chart_loader.h"

#include "foundation/gui/help_windows.h"
#include "support/recording_prompts.h"

#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace marvik {
namespace {

TEST(ChartModule, WindowsMadeThroughTheModuleShowTheProgramsHelp)
{
    test::RecordingPrompts prompts;
    TFormMarvikHelpTip tip;  // the program's tip window: the last one made
    HistogramData histogram;
    ProfileData profiles;
    const ChartWindowMaker& maker = chart_windows();
    EXPECT_EQ(&chart_windows(), &maker);  // opened once

    std::unique_ptr<TFormHistoVal> h(maker.histogram(histogram, nullptr));
    ASSERT_TRUE(h);
    EXPECT_EQ(&h->data(), &histogram);
    h->sbuttonHelp->click();
    EXPECT_EQ(tip.state().tipKeyword, "h_histov");

    std::unique_ptr<TFormTrackProfiles> p(maker.profiles(profiles, nullptr, nullptr));
    ASSERT_TRUE(p);
    EXPECT_EQ(&p->data(), &profiles);
    p->sbuttonHelp->click();
    EXPECT_EQ(tip.state().tipKeyword, "h_trkpro");
}

}  // namespace
}  // namespace marvik
