#include "setup/ControlLayout.h"

#include <algorithm>

namespace vg {

namespace {

// Designed places this close together line up; the design's own misalignments
// (a label 4 pixels below the field beside it, group boxes at 7 and 8) are smaller.
constexpr std::int32_t AlignTolerance = 8;
// An empty stretch this wide is part of the design, not spacing between neighbours.
constexpr std::int32_t WideGap = 80;

// The start of each cluster of edges, ascending; a new cluster begins where an edge
// lies more than AlignTolerance beyond the start of the current one.
std::vector<std::int32_t> ClusterStarts(std::vector<std::int32_t> edges) {
    std::sort(edges.begin(), edges.end());
    std::vector<std::int32_t> starts;
    for (const std::int32_t edge : edges) {
        if (starts.empty() || edge - starts.back() > AlignTolerance) {
            starts.push_back(edge);
        }
    }
    return starts;
}

// The index of the cluster that `edge` belongs to.
int ClusterOf(const std::vector<std::int32_t>& starts, std::int32_t edge) {
    int index = 0;
    for (std::size_t i = 0; i < starts.size(); ++i) {
        if (starts[i] <= edge) {
            index = static_cast<int>(i);
        }
    }
    return index;
}

// Clusters that begin more than WideGap beyond the far edge of everything before them.
std::vector<int> GapsBefore(const std::vector<std::int32_t>& starts,
                            const std::vector<std::pair<std::int32_t, std::int32_t>>& spans) {
    std::vector<int> gaps;
    for (std::size_t i = 1; i < starts.size(); ++i) {
        std::int32_t reach = starts[0];
        for (const auto& [from, to] : spans) {
            if (from < starts[i]) {
                reach = std::max(reach, to);
            }
        }
        if (starts[i] - reach > WideGap) {
            gaps.push_back(static_cast<int>(i));
        }
    }
    return gaps;
}

}  // namespace

TGridLayout GridLayoutOf(TControlId container) {
    std::vector<const TControlSpec*> children;
    for (const TControlSpec& c : ControlTable) {
        if (c.Container == container && c.Kind != TControlKind::TabSheet) {
            children.push_back(&c);
        }
    }
    std::stable_sort(
        children.begin(), children.end(),
        [](const TControlSpec* a, const TControlSpec* b) { return a->TabOrder < b->TabOrder; });

    std::vector<std::int32_t> lefts, tops;
    std::vector<std::pair<std::int32_t, std::int32_t>> down;
    for (const TControlSpec* c : children) {
        lefts.push_back(c->Left);
        tops.push_back(c->Top);
        down.emplace_back(c->Top, c->Top + c->Height);
    }
    const std::vector<std::int32_t> columns = ClusterStarts(lefts);
    const std::vector<std::int32_t> rows = ClusterStarts(tops);

    TGridLayout layout;
    layout.Columns = static_cast<int>(columns.size());
    layout.Rows = static_cast<int>(rows.size());
    // Controls that span columns (the page control over the buttons) say nothing
    // about the gaps between those columns.
    std::vector<std::pair<std::int32_t, std::int32_t>> across;
    for (const TControlSpec* c : children) {
        TGridPlace place{c->Id};
        place.Column = ClusterOf(columns, c->Left);
        place.Row = ClusterOf(rows, c->Top);
        const int last = ClusterOf(columns, c->Left + c->Width - 1);
        place.ColumnSpan = std::max(1, last - place.Column + 1);
        layout.Places.push_back(place);
        if (place.ColumnSpan == 1) {
            across.emplace_back(c->Left, c->Left + c->Width);
        }
    }
    layout.GapBeforeColumn = GapsBefore(columns, across);
    layout.GapBeforeRow = GapsBefore(rows, down);
    return layout;
}

std::string UnderlineMnemonic(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        const char c = caption[i];
        if (c == '&' && i + 1 < caption.size()) {
            ++i;
            out += caption[i] == '&' ? "&" : "_";
            if (caption[i] != '&') {
                out += caption[i] == '_' ? "__" : std::string(1, caption[i]);
            }
        } else if (c == '_') {
            out += "__";
        } else {
            out += c;
        }
    }
    return out;
}

std::string WithoutMnemonic(std::string_view caption) {
    std::string out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&' && i + 1 < caption.size()) {
            ++i;
        }
        out += caption[i];
    }
    return out;
}

}  // namespace vg
