/*
 * Builds the quick settings popup as a list of drawing items plus the frames that react to the
 * pointer. make() works in two passes: it first measures every row to find the common width, then
 * places volume row, optional note, divider, settings rows and link row downwards with a running
 * y. sliderValue() and linkAt() read the finished frames to turn a pointer position into a volume
 * or a link. Nothing is stored between calls, so changed values need a new layout.
 */
#include "app/tray/views/QuickSettingsLayout.h"

#include <algorithm>
#include <cmath>

#include "app/taskbar/BatteryGlyph.h"
#include "app/tray/TrayStatus.h"
#include "core/Localization.h"
#include "core/TrayFormatting.h"

namespace tamsel {

namespace {

// The horizontal measures enter both the width pass and the placing pass of make(); a gap added in
// one has to be added in the other, or texts lose room.
constexpr double quickRowSpacing = 10;
constexpr double quickMuteSize = 24;
constexpr double quickSliderHeight = 20;
constexpr double quickTrackHeight = 4;
constexpr double quickPercentWidth = 30;
constexpr double quickSymbolWidth = 24;
constexpr double quickLinkGap = 16;
constexpr double quickLinkRowSpacing = 8;
constexpr double quickNoteOpacity = 0.65;

const FontSpec quickSymbolFont{14};
const FontSpec quickTextFont{12};

// One settings row before it is placed: what stands in the symbol's place, its text and link.
struct QuickSettingsRowSpec {
    // Each row sets exactly one of `symbol` and `battery`; make() reads the symbol without a check
    // whenever the battery is empty.
    std::optional<TrayFormatting::TraySymbol> symbol;
    std::optional<TrayBattery> battery;
    std::string text;
    std::string linkTitle;
    std::string pane;
};

}  // namespace

QuickSettingsValues QuickSettingsValues::of(const TrayStatus& status, bool tamselKitInstalled) {
    // The braces fill the fields by position, so this order has to follow their declaration.
    return {status.volume(),     status.muted(),       status.volumeSettable(), status.hasOutput(),
            status.network(),    status.battery(),     status.batteryText(),    status.networkText(),
            status.inputName(),  tamselKitInstalled};
}

// Names what a click would do, not the current state: muted output gives "Unmute".
std::string QuickSettingsLayout::muteTitle(bool muted) { return muted ? tr("Unmute") : tr("Mute"); }

QuickSettingsLayout QuickSettingsLayout::make(const QuickSettingsValues& values, const ThemeStyle& style,
                                              const Measure& measure) {
    QuickSettingsLayout l;
    const Color text = style.popupForeground;
    const Color link = style.accent;
    std::vector<DrawItem>& items = l.content.items;

    std::vector<QuickSettingsRowSpec> rows;
    rows.push_back({TrayFormatting::networkSymbol(values.network), std::nullopt, values.networkText,
                    tr("Network Settings\u2026"), "com.apple.preference.network"});
    // The row needs both the battery and its text; if either is absent it is left out and the rows
    // below move up.
    if (values.battery && values.batteryText)
        rows.push_back({std::nullopt, values.battery, *values.batteryText, tr("Battery Settings\u2026"),
                        "com.apple.preference.battery"});
    rows.push_back({TrayFormatting::TraySymbol{"keyboard", 1}, std::nullopt, values.inputName, tr("Keyboard Settings\u2026"),
                    "com.apple.preference.keyboard"});

    // The widest row sets the content's width; the settings rows stretch to it.
    const std::string percent = TrayFormatting::volumePercent(values.volume);
    // Only the height is used. The column has a fixed width of 30, so a change from 9% to 100%
    // does not move or widen anything.
    const Size percentSize = measure.text(percent, FontSpec{12, FontSpec::Weight::regular, false, true});
    double width = quickMuteSize + quickRowSpacing + sliderWidth + quickRowSpacing + quickPercentWidth;
    // The note explains a slider that cannot be moved; with no output at all it would have nothing
    // to refer to.
    const bool showsNote = values.hasOutput && !values.volumeSettable;
    const std::string noteText = tr("The volume of this output is set on the device.");
    const Size noteSize = measure.text(noteText, FontSpec{11});
    // The note is a single line and can therefore widen the popup by itself.
    if (showsNote) width = std::max(width, noteSize.width);
    std::vector<Size> textSizes, linkSizes;
    for (const auto& row : rows) {
        textSizes.push_back(measure.text(row.text, quickTextFont));
        linkSizes.push_back(measure.text(row.linkTitle, quickTextFont));
        // A text 120 wide and a link 130 wide ask for 24 + 10 + 120 + 10 + 16 + 10 + 130 = 320.
        width = std::max(width, quickSymbolWidth + quickRowSpacing + textSizes.back().width + quickRowSpacing + quickLinkGap +
                                    quickRowSpacing + linkSizes.back().width);
    }
    std::vector<std::pair<std::string, std::optional<std::string>>> linkRow = {
        {tr("Sound Settings\u2026"), std::string("com.apple.preference.sound")}};
    // This link carries no pane identifier, which is how the receiver of a click can tell it from
    // the ones that open a settings pane.
    if (values.tamselKitInstalled) linkRow.emplace_back(tr("Audio in TamselKit"), std::nullopt);
    double linkRowWidth = 0;
    std::vector<Size> linkRowSizes;
    for (const auto& [title, pane] : linkRow) {
        linkRowSizes.push_back(measure.text(title, quickTextFont));
        linkRowWidth += linkRowSizes.back().width;
    }
    // One gap fewer than there are links: two links add 8, one adds 0. The row holds at least the
    // sound link, so the unsigned subtraction cannot wrap.
    linkRowWidth += quickLinkRowSpacing * static_cast<double>(linkRow.size() - 1);
    width = std::max(width, linkRowWidth);

    const double x = padding;
    double y = padding;

    // The volume row.
    const double volumeRowHeight = std::max({quickMuteSize, quickSliderHeight, percentSize.height});
    l.muteButton = Rect(x, y + (volumeRowHeight - quickMuteSize) / 2, quickMuteSize, quickMuteSize);
    items.push_back(SymbolItem{l.muteButton, TrayFormatting::volumeSymbol(values.muted, values.volume), quickSymbolFont,
                               Fill{text}});
    l.slider = Rect(l.muteButton.maxX() + quickRowSpacing, y + (volumeRowHeight - quickSliderHeight) / 2, sliderWidth,
                    quickSliderHeight);
    l.sliderEnabled = values.volumeSettable;
    {
        // Clamping lets NaN through, which would spoil every frame derived from it, so a volume
        // that is not finite counts as 0.
        const double level = std::isfinite(values.volume) ? std::clamp(values.volume, 0.0, 1.0) : 0;
        // The knob's left edge moves over the track less one knob width, which keeps it inside at
        // both ends. Were the slider 160 wide and the knob 16, level 0.5 would put the edge at 72
        // and the centre at 80, the middle.
        const double travel = sliderWidth - knobDiameter;
        const double knobX = l.slider.minX() + level * travel;
        const double trackY = l.slider.midY() - quickTrackHeight / 2;
        // A slider that cannot be set keeps its position but is drawn at 0.4 of its strength.
        const double opacity = l.sliderEnabled ? 1 : 0.4;
        items.push_back(ShapeItem{Rect(l.slider.minX(), trackY, sliderWidth, quickTrackHeight), ShapeKind::capsule, 0,
                                  Fill{text.withOpacity(0.2 * opacity)}, std::nullopt, 0});
        // The filled part ends under the knob's centre. Track, fill and knob are added in this
        // order because later items cover earlier ones.
        items.push_back(ShapeItem{Rect(l.slider.minX(), trackY, knobX + knobDiameter / 2 - l.slider.minX(), quickTrackHeight),
                                  ShapeKind::capsule, 0, Fill{link.withOpacity(opacity)}, std::nullopt, 0});
        items.push_back(ShapeItem{Rect(knobX, l.slider.midY() - knobDiameter / 2, knobDiameter, knobDiameter),
                                  ShapeKind::circle, 0, Fill{Color::grey(1, opacity)}, Stroke{Color::grey(0, 0.25 * opacity), 0.5},
                                  0});
    }
    l.percent = Rect(l.slider.maxX() + quickRowSpacing, y + (volumeRowHeight - percentSize.height) / 2, quickPercentWidth,
                     percentSize.height);
    items.push_back(TextItem{l.percent, percent, FontSpec{12, FontSpec::Weight::regular, false, true}, text,
                             TextAlignment::trailing, false, 1, {}});
    y += volumeRowHeight + spacing;

    if (showsNote) {
        // Set only when the note is shown; otherwise it stays empty and the divider takes its
        // place.
        l.note = Rect(x, y, width, noteSize.height);
        items.push_back(TextItem{*l.note, noteText, FontSpec{11}, text.withOpacity(quickNoteOpacity),
                                 TextAlignment::leading, false, 1, {}});
        y += noteSize.height + spacing;
    }

    l.divider = Rect(x, y, width, 1);
    items.push_back(ShapeItem{l.divider, ShapeKind::rectangle, 0, Fill{text.withOpacity(0.15)}, std::nullopt, 0});
    y += l.divider.height() + spacing;

    // `rows`, `textSizes` and `linkSizes` run in parallel, so all three have to keep the same
    // order and length.
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto& row = rows[i];
        // The battery glyph's scale of 1.2 has to match the one it is drawn with below, or the
        // row's height would not fit it.
        const double symbolHeight = row.battery ? BatteryGlyph{*row.battery, 1.2}.size().height
                                                : measure.symbol(row.symbol->name, quickSymbolFont).height;
        const double height = std::max({symbolHeight, textSizes[i].height, linkSizes[i].height});
        const Rect symbolFrame(x, y, quickSymbolWidth, height);
        if (row.battery) {
            const BatteryGlyph glyph{*row.battery, 1.2};
            const Size g = glyph.size();
            // The glyph is centred in the symbol column by its own size, so it lines up with the
            // symbols of the other rows.
            const auto glyphItems = glyph.items({symbolFrame.midX() - g.width / 2, symbolFrame.midY() - g.height / 2}, text);
            items.insert(items.end(), glyphItems.begin(), glyphItems.end());
        } else {
            const double value = row.symbol->variableValue;
            items.push_back(SymbolItem{symbolFrame, row.symbol->name, quickSymbolFont, Fill{text},
                                       value < 1 ? std::optional(value) : std::nullopt});
        }
        // Links end at the content's right edge, whatever their width.
        const Rect linkFrame(x + width - linkSizes[i].width, y + (height - linkSizes[i].height) / 2, linkSizes[i].width,
                             linkSizes[i].height);
        const double textX = symbolFrame.maxX() + quickRowSpacing;
        // The text gets what is left before the link. In a width of 320 with a link of 130, that
        // is 190 - 10 - 16 - 34 = 130, enough for a text of 120. The lower bound of 0 keeps the
        // frame from turning negative.
        items.push_back(TextItem{Rect(textX, y + (height - textSizes[i].height) / 2,
                                      std::max(0.0, linkFrame.minX() - quickRowSpacing - quickLinkGap - textX),
                                      textSizes[i].height),
                                 row.text, quickTextFont, text, TextAlignment::leading, true, 1, {}});
        items.push_back(TextItem{linkFrame, row.linkTitle, quickTextFont, link, TextAlignment::leading, false, 1, {}});
        // The frame that was drawn is also the one that is hit, so a click matches what is
        // visible.
        l.links.push_back({row.linkTitle, row.pane, linkFrame});
        y += height + spacing;
    }

    double linkX = x;
    double linkRowHeight = 0;
    for (const Size& s : linkRowSizes) linkRowHeight = std::max(linkRowHeight, s.height);
    for (size_t i = 0; i < linkRow.size(); ++i) {
        const Rect frame(linkX, y + (linkRowHeight - linkRowSizes[i].height) / 2, linkRowSizes[i].width, linkRowSizes[i].height);
        items.push_back(TextItem{frame, linkRow[i].first, quickTextFont, link, TextAlignment::leading, false, 1, {}});
        l.links.push_back({linkRow[i].first, linkRow[i].second, frame});
        // Each link starts after the measured end of the one before, with the same gap that was
        // counted into the width.
        linkX = frame.maxX() + quickLinkRowSpacing;
    }
    // No spacing follows the last row; the bottom padding closes the popup.
    y += linkRowHeight;

    // Rounded up to whole units so that the last fraction of the content is not cut off: 301.2
    // becomes 302.
    l.size = {std::ceil(width + 2 * padding), std::ceil(y + padding)};
    l.content.size = l.size;
    return l;
}

// The inverse of the knob's placing in make(), taking x as the knob's centre. With a slider 160
// wide and a knob of 16, a point 80 from the left gives (80 - 8) / 144 = 0.5. Points beyond either
// end give 0 or 1, so a drag may leave the slider.
double QuickSettingsLayout::sliderValue(double x) const {
    const double travel = slider.width() - knobDiameter;
    // A layout whose slider is no wider than the knob has no travel; this avoids dividing by zero.
    if (travel <= 0) return 0;
    return std::clamp((x - slider.minX() - knobDiameter / 2) / travel, 0.0, 1.0);
}

// Returns a copy, so the link stays usable if the layout is rebuilt while the click is handled.
std::optional<QuickSettingsLink> QuickSettingsLayout::linkAt(Point p) const {
    for (const auto& l : links)
        if (l.frame.contains(p)) return l;
    return std::nullopt;
}

}  // namespace tamsel
