// Answers to Formelle's dialogs given in advance, for runs without a user
// (the probe, the tests): each dialog takes its answer from the script or,
// when the script says so, is cancelled.
#pragma once

#include "programs/formelle/engine/formelle_ui.h"

#include <string>
#include <vector>

namespace marvik::formelle {

struct UiScript {
    TdataFormat xyzFormat = dfXYA;  // dfNONE cancels the chooser
    LayerOptions options;           // the options dialog's answer
    bool cancelOptions = false;
    std::vector<int> paramCodes;  // the data-type choosers' answer
    bool cancelParams = false;
    TdataUnits depthUnits = duMETERS;  // the units chooser
    bool depthsPositive = false;
    std::vector<int> metaFields;  // header field numbers chosen (2..)
    bool cancelMeta = false;
};

class ScriptedUi final : public FormelleUi {
public:
    explicit ScriptedUi(UiScript script) : script_(std::move(script)) {}

    bool choose_xyz_format(TdataFormat& format) override
    {
        format = script_.xyzFormat;
        return format != dfNONE;
    }
    bool show_layer_options(LayerOptions& options, bool metaEnabled) override
    {
        metaEnabledSeen = metaEnabled;
        if (script_.cancelOptions) return false;
        options = script_.options;
        return true;
    }
    bool choose_m77_params(const TparamFlags& available, std::vector<int>& codes) override
    {
        availableSeen = available;
        codes = script_.paramCodes;
        return !script_.cancelParams;
    }
    bool choose_m88_params(const TparamFlags& available, std::vector<int>& codes) override
    {
        return choose_m77_params(available, codes);
    }
    bool choose_xyz_param(int& code) override
    {
        code = script_.paramCodes.empty() ? dtNONE : script_.paramCodes.front();
        return !script_.cancelParams;
    }
    bool choose_depth_units(TdataUnits& units, bool& positive) override
    {
        units = script_.depthUnits;
        positive = script_.depthsPositive;
        return units != duNONE;
    }
    bool choose_meta_attributes(const std::string& caption, const std::vector<std::string>& items,
                                std::vector<bool>& selected) override
    {
        metaCaptionSeen = caption;
        metaItemsSeen = items;
        if (script_.cancelMeta) return false;
        selected.assign(items.size(), false);
        selected[0] = true;
        for (int f : script_.metaFields)
            if (f >= 2 && f <= static_cast<int>(items.size())) selected[static_cast<std::size_t>(f - 1)] = true;
        return true;
    }
    void set_status(const std::string& text) override { status = text; }
    void set_busy(bool) override {}
    Progress& start_progress() override { return progress_; }

    bool metaEnabledSeen = false;
    TparamFlags availableSeen{};
    std::string metaCaptionSeen;
    std::vector<std::string> metaItemsSeen;
    std::string status;

private:
    UiScript script_;
    NoProgress progress_;
};

}  // namespace marvik::formelle
