// The shared foundation's choosers under `marvik-probe dialog`: the format,
// units and data-type choosers and the two-list dialog.
#include "probe_dialog.h"
#include "probe_names.h"

#include "foundation/gui/choosers.h"
#include "foundation/gui/dual_list.h"
#include "foundation/param_flags.h"

namespace marvik::probe {

namespace {

// A parameter mask as its 22 characters of "0" and "1".
DialogVar var(std::string name, TparamFlags& ref)
{
    // Both closures keep this address instead of a copy of the mask, so the getter prints what the
    // dialog holds when it is asked, and the mask has to outlive the DialogVar.
    TparamFlags* p = &ref;
    // The setter needs the name for its refusal, and the parameter itself is moved into the
    // DialogVar on the next line, so the copy has to be taken first.
    std::string n = name;
    return {std::move(name), [p] { return param_flags_text(*p); },
            [p, n](const std::string& t) {
                // Both checks run before the mask is written, so a refused text leaves it
                // unchanged. "0101" fails on its length, and 22 characters with a 2 among them
                // fail on find_first_not_of. The message spells out 22, so it must follow
                // paramFlagCount if that changes.
                if (t.size() != paramFlagCount || t.find_first_not_of("01") != std::string::npos)
                    throw ProbeRefused(n + " wants 22 characters of 0 and 1: '" + t + "'");
                *p = param_flags_from_text(t);
            }};
}

// A list of enumeration members, printed by name and joined with |.
template <typename E>
DialogVar var_list(std::string name, std::vector<E>& ref, const std::vector<std::string>& names)
{
    // The address is that of the vector object, which stays the same when the dialog refills or
    // resizes the list, so the names are built from the members present at printing time.
    std::vector<E>* p = &ref;
    // The name table is captured by reference, unlike in var_enum, which copies it. Pass a table
    // that lives for the whole run, not a temporary. Going through var_get also means that --set
    // cannot preset such a list.
    return var_get(std::move(name), [p, &names] {
        std::vector<std::string> parts;
        for (E e : *p) parts.push_back(member_name(names, e));
        return join_text(parts, '|');
    });
}

// A fixed table of texts, shown read-only.
template <std::size_t N>
DialogVar var_table(std::string name, const std::array<std::string, N>& ref)
{
    const std::array<std::string, N>* p = &ref;
    // join_text takes a vector, so the array is copied into one at each call. That way texts the
    // dialog has changed since it was built are printed as they are now.
    return var_get(std::move(name), [p] { return join_text(std::vector<std::string>(p->begin(), p->end()), '|'); });
}

using probe::var;

// Constructing this static object files the factory in the registry under the given text. The
// dialog is built later, when the factory is called, and the role is ignored here.
static RegisterDialog dataFormat("TdialogDataFormat", [](const std::string&) {
    auto d = std::make_unique<TdialogDataFormat>();
    DataFormatState& s = d->state();
    DialogUnderProbe p;
    p.vars = {var_enum("chosenDataFormat", s.chosenDataFormat, data_format_names()),
              var("chosenDataFormatName", s.chosenDataFormatName), var("chosenYXZOrder", s.chosenYXZOrder),
              var("allowYXZOrder", s.allowYXZOrder)};
    // Moving the unique_ptr hands over ownership without moving the dialog itself, so the
    // addresses taken through d->state() above still hold afterwards. From here on d is null.
    p.window = std::move(d);
    return p;
});

static RegisterDialog chooseUnits("TdialogChooseUnits", [](const std::string&) {
    auto d = std::make_unique<TdialogChooseUnits>();
    ChooseUnitsState& s = d->state();
    DialogUnderProbe p;
    // Each enumeration needs its own name table. var_enum takes a plain list of texts and matches
    // by position, so a swapped table would still compile and print the wrong member. With a table
    // of three names, --set takes one of the names or 0, 1 or 2.
    p.vars = {var_enum("unitsDataFormat", s.unitsDataFormat, data_format_names()),
              var_enum("chosenUnits", s.chosenUnits, data_units_names()), var("chosenDepthSign", s.chosenDepthSign),
              var("chosenUnitsText", s.chosenUnitsText)};
    p.window = std::move(d);
    return p;
});

static RegisterDialog dataType("TdialogDataType", [](const std::string&) {
    auto d = std::make_unique<TdialogDataType>();
    DataTypeState& s = d->state();
    DialogUnderProbe p;
    // var is resolved by field type: a TparamFlags goes to the mask version above, other types to
    // those of the header. The using declaration is needed because the local var would otherwise
    // hide the header's. The var_list and var_table entries are read-only.
    p.vars = {var("dataTypeChooserMode", s.dataTypeChooserMode),
              var("dataTypeAvailable", s.dataTypeAvailable),
              var_enum("chosenDataType", s.chosenDataType, data_type_names()),
              var_enum("chosenDataTypeUnits", s.chosenDataTypeUnits, data_units_names()),
              var("chosenDataTypeCaption", s.chosenDataTypeCaption),
              var("chosenDataTypeField", s.chosenDataTypeField),
              var("chosenDataTypeCount", s.chosenDataTypeCount),
              var_list("chosenDataTypeList", s.chosenDataTypeList, data_type_names()),
              var("chosenDataTypeCodes", s.chosenDataTypeCodes),
              var_list("chosenDataTypeUnitsList", s.chosenDataTypeUnitsList, data_units_names()),
              var("chosenDataTypeNames", s.chosenDataTypeNames),
              var("chosenDataTypeMask", s.chosenDataTypeMask),
              var("chosenDataTypeFields", s.chosenDataTypeFields),
              var_table("dataTypeFieldNames", s.dataTypeFieldNames)};
    p.window = std::move(d);
    return p;
});

static RegisterDialog dataType88T("TdialogDataType88T", [](const std::string&) {
    auto d = std::make_unique<TdialogDataType88T>();
    DataType88TState& s = d->state();
    DialogUnderProbe p;
    // The same fourteen variables in the same order as for TdialogDataType, with 88T in each name.
    // A variable added to one list should be added to the other to keep the two outputs
    // comparable.
    p.vars = {var("dataType88TChooserMode", s.dataType88TChooserMode),
              var("dataType88TAvailable", s.dataType88TAvailable),
              var_enum("chosenDataType88T", s.chosenDataType88T, data_type_names()),
              var_enum("chosenDataType88TUnits", s.chosenDataType88TUnits, data_units_names()),
              var("chosenDataType88TCaption", s.chosenDataType88TCaption),
              var("chosenDataType88TField", s.chosenDataType88TField),
              var("chosenDataType88TCount", s.chosenDataType88TCount),
              var_list("chosenDataType88TList", s.chosenDataType88TList, data_type_names()),
              var("chosenDataType88TCodes", s.chosenDataType88TCodes),
              var_list("chosenDataType88TUnitsList", s.chosenDataType88TUnitsList, data_units_names()),
              var("chosenDataType88TNames", s.chosenDataType88TNames),
              var("chosenDataType88TMask", s.chosenDataType88TMask),
              var("chosenDataType88TFields", s.chosenDataType88TFields),
              var_table("dataType88TFieldNames", s.dataType88TFieldNames)};
    p.window = std::move(d);
    return p;
});

static RegisterDialog dualList("TdialogDualListBox", [](const std::string&) {
    auto d = std::make_unique<TdialogDualListBox>();
    DualListState& s = d->state();
    DialogUnderProbe p;
    // Every entry goes through var, so all of them can be preset as well as read. Their order here
    // is the order of the printed lines, which scripts comparing output depend on.
    p.vars = {var("dualSourceItems", s.dualSourceItems), var("dualSourceKeys", s.dualSourceKeys),
              var("dualResetOnShow", s.dualResetOnShow), var("dualAllowExclude", s.dualAllowExclude),
              var("dualShowAux", s.dualShowAux),         var("dualSourceList", s.dualSourceList),
              var("dualDestList", s.dualDestList),       var("dualAuxLines", s.dualAuxLines),
              var("dualChosenItems", s.dualChosenItems), var("dualChosenKeys", s.dualChosenKeys),
              var("dualChosenAux", s.dualChosenAux),     var("dualChosenIndexes", s.dualChosenIndexes)};
    p.window = std::move(d);
    return p;
});

}  // namespace
}  // namespace marvik::probe
