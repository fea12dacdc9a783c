/*
 * Builds window list layouts from hand-made models and checks the result in numbers: frames, drawn
 * texts, hit areas and scroll range. The helpers make a model, pass it to the layout with one
 * fixed theme and a text measure of predictable widths, and read back what was drawn. Texts are
 * compared after the direction marks are taken out, except in the test about those marks. Nothing
 * is painted on a screen, so an expected size can be worked out by hand from the paddings and six
 * points a character.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "app/windows/views/WindowListRoot.h"
#include "tests/app/taskbar/FixedMeasure.h"

namespace tamsel::test {
namespace {

using Mode = WindowListModel::Mode;
using Hint = WindowListModel::ThumbnailHint;
using Kind = WindowListHit::Kind;

// Widths must not depend on installed fonts, or the exact sizes expected below would differ
// between machines.
const FixedMeasure measure;
const ThemeStyle style(TaskbarTheme::windows11, platform::ColorScheme::light);

// An absent title and an empty one are different inputs, so the title stays optional here and both
// cases can be tested.
WindowRecord window(std::string id, std::optional<std::string> title, bool minimized = false, bool focused = false) {
    WindowRecord w;
    w.id = std::move(id);
    w.title = std::move(title);
    w.minimized = minimized;
    w.isFocused = focused;
    return w;
}

// The item is always the active application, and that is why a focused window in it counts as the
// active row. Its name and title are both "Mail"; a test that needs to tell them apart changes the
// item afterwards.
WindowListModel model(Mode mode, std::vector<WindowRecord> windows, Hint hint = Hint::none) {
    WindowListModel m;
    TaskbarItem item;
    item.id = "app:mail";
    item.appName = "Mail";
    item.title = "Mail";
    item.isActive = true;
    item.windows = std::move(windows);
    m.item = item;
    m.mode = mode;
    m.hint = hint;
    return m;
}

// Gives no room and no scroll offset, so the layout falls back on its defaults. Tests of scrolling
// or of a limited width call the layout directly instead.
WindowListLayout laidOut(const WindowListModel& m, std::optional<std::string> hovered = std::nullopt) {
    return WindowListRoot::layout(m, style, false, {}, hovered, measure);
}

// A drawn text as it reads: without the marks that isolate its direction.
std::string read(std::string text) {
    // Each mark takes three bytes in UTF-8, hence the erase of 3. The search goes on from the same
    // position, because the text behind the mark has moved up to it; two marks in a row are both
    // found.
    for (const char* isolate : {"\u2068", "\u2069"})
        for (size_t at = text.find(isolate); at != std::string::npos; at = text.find(isolate, at)) text.erase(at, 3);
    return text;
}

// Keeps the order of drawing, so a comparison with a list also checks which text comes first.
std::vector<std::string> texts(const Drawing& d) {
    std::vector<std::string> out;
    for (const auto& t : d.itemsOf<TextItem>()) out.push_back(read(t.text));
    return out;
}

// The whole text has to match, not a part of it. The pointer leads into the drawing's own items,
// so the drawing must outlive it: keep the layout in a variable before calling this.
const TextItem* findText(const Drawing& d, const std::string& s) {
    for (const auto& item : d.items)
        if (const auto* t = std::get_if<TextItem>(&item); t && read(t->text) == s) return t;
    return nullptr;
}

// The titles of the rows that show, top to bottom.
std::vector<std::string> rowTexts(const WindowListLayout& l) {
    std::vector<std::string> out;
    for (const PlacedRow& row : l.rows)
        for (const auto& t : row.drawing.itemsOf<TextItem>()) out.push_back(read(t.text));
    return out;
}

// Rows are drawn apart from the fixed content, so a row's title is not found by searching the
// content. The result points into the layout's rows and is valid only as long as they are.
const TextItem* findRowText(const WindowListLayout& l, const std::string& s) {
    for (const PlacedRow& row : l.rows)
        if (const TextItem* t = findText(row.drawing, s)) return t;
    return nullptr;
}

// The width follows the longest title between two limits. "Inbox" needs less than 220 and gets
// 220; 80 characters at 6 points are 480 for the title alone and are held at 360.
TEST(WindowListRoot, ListIsAsWideAsItsWidestRowBetween220And360) {
    struct Case {
        const char* name;
        std::string title;
        double width;
    } cases[] = {
        {"short titles", "Inbox", 220},
        // 8 + 14 + 6 + 30 × 6 + 6 + 18 + 8, padded 4 on each side.
        {"a title of 30 characters", std::string(30, 'a'), 248},
        {"an 80-character title", std::string(80, 'a'), 360},
    };
    for (const Case& c : cases) {
        const auto l = laidOut(model(Mode::list, {window("w1", "Inbox"), window("w2", c.title)}));
        EXPECT_DOUBLE_EQ(l.size.width, c.width) << c.name;
        // Every row spans the list; a long title gives way in its middle.
        for (const auto& [id, frame] : l.windows) EXPECT_DOUBLE_EQ(frame.width(), c.width - 8) << c.name;
        // Both rows have to be there before the last one is looked at, since back() on an empty
        // list is undefined.
        ASSERT_EQ(l.rows.size(), 2u) << c.name;
        const auto titles = l.rows.back().drawing.itemsOf<TextItem>();
        const TextItem& title = titles.back();
        EXPECT_LE(l.rows.back().origin.x + title.frame.maxX(), c.width) << c.name;
        EXPECT_LE(measure.text(title.text, title.font).width, title.frame.width()) << c.name;
        // Checks both directions at once: a title under 80 characters must be whole, and the one
        // of 80 must have been changed. A layout that cut every title would fail on the shorter
        // ones.
        EXPECT_EQ(read(title.text) == c.title, c.title.size() < 80) << c.name;
    }
}

// The limit is in points and the cut is made in characters. 132 points hold all 22 characters of
// the first title, so an exact fit is left alone.
TEST(WindowListRoot, LongTitlesKeepTheirBeginningAndEnd) {
    // Six points a character at 12 pt.
    EXPECT_EQ(WindowListRoot::middleTruncated("Quarterly report.pages", {12}, 132, measure), "Quarterly report.pages");
    // 66 points are room for 11 characters: five from the start, the ellipsis, five from the end.
    EXPECT_EQ(WindowListRoot::middleTruncated("Quarterly report.pages", {12}, 66, measure), "Quart…pages");
    // 30 points are five characters, though each Korean syllable is three bytes long. A cut
    // counted in bytes would give another result or split a syllable.
    EXPECT_EQ(WindowListRoot::middleTruncated("한국어 문서 제목", {12}, 30, measure), "한국…제목");
    // Even the ellipsis, 6 points wide, does not fit in 2; it is returned all the same rather than
    // an empty text.
    EXPECT_EQ(WindowListRoot::middleTruncated("Long", {12}, 2, measure), "…");
}

TEST(WindowListRoot, ListShowsTheHeaderARowPerWindowAndTheHint) {
    // The three windows cover an absent title, an empty title and a real one. The first two must
    // both fall back to the application's name.
    const auto l = laidOut(model(Mode::list, {window("w1", std::nullopt), window("w2", ""), window("w3", "Drafts")},
                                 Hint::needsNewerMacOS));
    EXPECT_EQ(texts(l.content), (std::vector<std::string>{"Mail", "Window previews need macOS 14 or later."}))
        << "the header and the hint";
    EXPECT_EQ(rowTexts(l), (std::vector<std::string>{"Mail", "Mail", "Drafts"}))
        << "untitled windows show the application's name";
    EXPECT_EQ(l.scrollLimit, 0) << "all rows show";
    ASSERT_EQ(l.windows.size(), 3u);
    EXPECT_TRUE(l.cards.empty());
    // The hint is still drawn, as the texts above show, but it gets no hit area. Only the hint
    // about permission, further down, can be clicked.
    EXPECT_EQ(std::count_if(l.hits.begin(), l.hits.end(), [](const WindowListHit& h) { return h.kind == Kind::hint; }), 0)
        << "the macOS text is not clickable";
    // 4 + header (6 + 14) + 3 × (2 + 28) + 2 + hint 12.5 + 4 + 4.
    EXPECT_DOUBLE_EQ(l.size.height, 4 + 20 + 90 + 2 + 12.5 + 4 + 4);

    const auto permission = laidOut(model(Mode::list, {window("w1", "Inbox")}, Hint::needsPermission));
    const TextItem* hint = findText(permission.content, "Allow screen recording to see previews…");
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->color, style.accent);
    // Looks up the middle of the drawn text, which ties the hit area to the place where the hint
    // is seen and not just to its presence.
    const WindowListHit* hit = permission.hitAt({hint->frame.midX(), hint->frame.midY()});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->kind, Kind::hint);
}

// Weight and fill are separate signs: the focused window of the active application has a semibold
// title, while the fill also depends on hovering.
TEST(WindowListRoot, RowsMarkTheActiveAndTheHoveredWindow) {
    // The focused window of the active application.
    const auto m = model(Mode::list, {window("w1", "Inbox", false, true), window("w2", "Drafts", true)});
    const auto quiet = laidOut(m);
    EXPECT_EQ(findRowText(quiet, "Inbox")->font.weight, FontSpec::Weight::semibold);
    EXPECT_EQ(findRowText(quiet, "Drafts")->font.weight, FontSpec::Weight::regular);

    // Hovering wins over being active, as the last case shows with the hover fill. The close
    // button depends on hovering alone: 0.45 without it, 1 with it, whether the row is active or
    // not.
    struct Case {
        const char* name;
        bool active, hovered;
        Color fill;
        double closeOpacity;
    } cases[] = {
        {"plain", false, false, Color::clear(), 0.45},
        {"active", true, false, style.activeFill, 0.45},
        {"hovered", false, true, style.hoverFill, 1},
        {"active and hovered", true, true, style.hoverFill, 1},
    };
    for (const Case& c : cases) {
        WindowRow row;
        row.title = "Inbox";
        row.active = c.active;
        row.style = style;
        row.hovered = c.hovered;
        EXPECT_EQ(row.fill(), c.fill) << c.name;
        Drawing d;
        row.draw(d, {0, 0, 300, 28}, measure);
        const auto symbols = d.itemsOf<SymbolItem>();
        // The close symbol is the last one drawn in a row, so back() picks it out. A symbol added
        // after it would break this check and the next.
        ASSERT_EQ(symbols.back().name, "xmark");
        // The factor applies on top of the theme's own foreground opacity, so the expected value
        // is the product of the two and not the bare 0.45.
        EXPECT_DOUBLE_EQ(std::get<Color>(symbols.back().fill).opacity, style.popupForeground.opacity * c.closeOpacity)
            << c.name;
    }
    WindowRow minimized;
    minimized.minimized = true;
    EXPECT_EQ(minimized.symbolName(), "arrow.down.right.and.arrow.up.left");
    EXPECT_EQ(WindowRow{}.symbolName(), "macwindow");
}

// Eight windows are split at six: w1 to w6 become cards, w7 and w8 become rows.
TEST(WindowListRoot, ThumbnailsShowSixCardsAndRowsForTheRest) {
    std::vector<WindowRecord> windows;
    for (int i = 1; i <= 8; ++i) windows.push_back(window("w" + std::to_string(i), "Window " + std::to_string(i)));
    const auto l = laidOut(model(Mode::thumbnails, windows, Hint::needsPermission));
    EXPECT_EQ(l.cards, (std::vector<std::string>{"w1", "w2", "w3", "w4", "w5", "w6"}));
    // Frames of cards and rows share one list in window order, so index 6 is the first row after
    // the six cards.
    ASSERT_EQ(l.windows.size(), 8u);
    EXPECT_DOUBLE_EQ(l.windows[6].second.minY(), l.windows[0].second.maxY() + 4) << "rows under the cards";
    // Six cards of 212, five gaps of 8 and 16 for both sides make 1328.
    EXPECT_DOUBLE_EQ(l.size.width, 6 * 212 + 5 * 8 + 16);
    // The model does carry a name and a hint; both are left out because of the mode, not for want
    // of data.
    EXPECT_EQ(findText(l.content, "Mail"), nullptr) << "no header";
    EXPECT_EQ(findText(l.content, "Allow screen recording to see previews…"), nullptr) << "no hint";

    // Cards are 212 wide with a 200 × 120 picture that is their select area.
    const auto& [id, card] = l.windows[0];
    EXPECT_DOUBLE_EQ(card.width(), 212);
    // Ten points above the card's lower edge lies within the picture, as y grows downwards and the
    // picture fills the lower part of the card.
    const WindowListHit* picture = l.hitAt({card.midX(), card.maxY() - 10});
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind, Kind::select);
    EXPECT_EQ(picture->frame.size, (Size{200, 120}));
}

// The cases fix an order of precedence: an image that is present is shown even for a private
// window, and without one "private" comes before "minimized", as the first case sets both.
TEST(WindowListRoot, CardsWithoutAnImageShowWhyAndTheCloseButtonOnlyWhileHovered) {
    struct Case {
        const char* name;
        bool isPrivate, minimized, image;
        std::optional<std::string> text;
        std::string symbol;
    } cases[] = {
        {"private", true, true, false, "Preview hidden", "lock.fill"},
        {"minimized", false, true, false, "Minimized", "arrow.down.right.and.arrow.up.left"},
        {"no image yet", false, false, false, "No preview", "macwindow"},
        {"an image, even of a private window", true, false, true, std::nullopt, ""},
    };
    // Eight pixels are enough, because the fitting goes by the 400 × 200 size stored beside the
    // bitmap and not by the bitmap's own 4 × 2.
    auto bitmap = std::make_shared<platform::CapturedImage>(platform::CapturedImage{4, 2, platform::Pixels(8, 0)});
    for (const Case& c : cases) {
        WindowListModel m = model(Mode::thumbnails, {window("w1", "Inbox", c.minimized)});
        if (c.isPrivate) m.privateWindowIDs = {"w1"};
        if (c.image) m.thumbnails["w1"] = {bitmap, {400, 200}};
        const ThumbnailCard card = ThumbnailCard::make(*m.item, m.item->windows[0], m, {}, style, false);
        Drawing d;
        const auto [area, close] = card.draw(d, {0, 0}, measure);
        if (c.text) {
            EXPECT_TRUE(findText(d, *c.text)) << c.name;
            EXPECT_EQ(card.placeholder().first, c.symbol) << c.name;
        } else {
            const auto images = d.itemsOf<ImageItem>();
            // The picture is the second image a card draws, so the check below reads index 1.
            ASSERT_EQ(images.size(), 2u) << c.name;
            // 400 × 200 fitted into 200 × 120: 200 × 100, centred.
            EXPECT_EQ(images[1].frame, (Rect{area.minX(), area.minY() + 10, 200, 100})) << c.name;
        }
    }
    // A card that is not hovered hides its close button completely, unlike a row, which only dims
    // it.
    ThumbnailCard card;
    EXPECT_EQ(card.closeOpacity(), 0);
    card.hovered = true;
    EXPECT_EQ(card.closeOpacity(), 1);
}

// The tooltip reads the item's title and not the application's name, so the title is changed to
// something other than "Mail" to tell them apart.
TEST(WindowListRoot, TooltipShowsOnlyTheTitleAndNoItemShowsNothing) {
    WindowListModel m = model(Mode::tooltip, {});
    m.item->title = "Calculator";
    const auto l = laidOut(m);
    EXPECT_EQ(texts(l.content), std::vector<std::string>{"Calculator"});
    // Ten characters of 6 points plus 20 give a width of 80; a line of 15 plus 12 gives a height
    // of 27.
    EXPECT_EQ(l.size, (Size{6 * 10 + 20, 15 + 12}));
    EXPECT_TRUE(l.hits.empty());

    // A default model has no item at all. The layout must cope with that and come out empty.
    const auto empty = laidOut(WindowListModel{});
    EXPECT_EQ(empty.size, (Size{0, 0}));
    EXPECT_TRUE(empty.content.items.empty());
}

TEST(WindowListRoot, AListTallerThanItsRoomScrollsAndBuildsOnlyTheRowsThatShow) {
    std::vector<WindowRecord> windows;
    for (int i = 0; i < 5000; ++i) windows.push_back(window("w" + std::to_string(i), "Untitled " + std::to_string(i)));
    for (const Mode mode : {Mode::list, Mode::thumbnails}) {
        const WindowListModel m = model(mode, windows, Hint::needsPermission);
        const Size room{1504, 600};
        // The three offsets stand for the top, somewhere in the middle and far past the end. The
        // last must be brought back to the scroll limit.
        for (const double scroll : {0.0, 1000.0, 1e9}) {
            const auto l = WindowListRoot::layout(m, style, false, {}, std::nullopt, measure, room, scroll);
            EXPECT_LE(l.size.height, room.height) << scroll;
            EXPECT_GT(l.scrollLimit, 0);
            EXPECT_DOUBLE_EQ(l.scroll, std::min(scroll, l.scrollLimit));
            // A row more than the viewport holds, for the one cut at each end.
            EXPECT_LE(l.rows.size(), static_cast<size_t>(l.viewport.height() / l.rowStep) + 2) << scroll;
            for (const auto& hit : l.hits) {
                // Cards and the hint lie outside the scrolling part, so only the hits of rows are
                // held to the viewport. A row cut at its edge must have its hit area cut too, or
                // it would take clicks meant for what lies beside it.
                if (hit.kind != Kind::hint && std::find(l.cards.begin(), l.cards.end(), hit.windowID) == l.cards.end()) {
                    EXPECT_TRUE(l.viewport.contains(hit.frame)) << hit.windowID;
                }
            }
            EXPECT_LE(l.viewport.maxY(), l.size.height);
        }
        // At the limit the last row ends exactly at the viewport's lower edge, with neither a gap
        // below it nor a part cut off.
        const auto end = WindowListRoot::layout(m, style, false, {}, std::nullopt, measure, room, 1e9);
        EXPECT_EQ(end.windows.back().first, "w4999") << "scrolled to the end, the last window shows";
        EXPECT_DOUBLE_EQ(end.windows.back().second.maxY(), end.viewport.maxY());
    }
    // The header and the hint stay in place while the rows scroll.
    const auto list = WindowListRoot::layout(model(Mode::list, windows, Hint::needsPermission), style, false, {},
                                             std::nullopt, measure, {1504, 600}, 500);
    EXPECT_TRUE(findText(list.content, "Mail"));
    const TextItem* hint = findText(list.content, "Allow screen recording to see previews…");
    ASSERT_TRUE(hint);
    // The hint has to lie below the viewport and still inside the total height; overlapping the
    // rows or falling off the list would both be wrong.
    EXPECT_GE(hint->frame.minY(), list.viewport.maxY());
    EXPECT_LE(hint->frame.maxY(), list.size.height);
}

TEST(WindowListRoot, EveryTitleStaysWithinItsRow) {
    // Five letters with 40 combining strokes each: 205 code points that read as one short word.
    // Together with the title of 20000 characters it covers both extremes of a title.
    std::string stacked;
    for (const char* letter : {"Z", "a", "l", "g", "o"}) {
        stacked += letter;
        for (int i = 0; i < 40; ++i) stacked += "\u0336";
    }
    const std::string huge(20000, 'x');
    const auto l = laidOut(model(Mode::list, {window("w1", huge), window("w2", stacked), window("w3", "Inbox")}));
    ASSERT_EQ(l.rows.size(), 3u) << "the other titles are drawn too";
    for (const PlacedRow& row : l.rows) {
        // A row's drawing has its own space starting at 0, 0. The row's place in the list is kept
        // apart in its origin and must not be added here.
        const Rect inside{{0, 0}, row.drawing.size};
        for (const auto& title : row.drawing.itemsOf<TextItem>()) {
            EXPECT_TRUE(inside.contains(title.frame)) << title.text.substr(0, 20);
            EXPECT_LE(measure.text(title.text, title.font).width, title.frame.width()) << title.text.substr(0, 20);
        }
    }
    EXPECT_EQ(rowTexts(l)[2], "Inbox");

    // A tooltip wider than the room is cut at its end.
    WindowListModel tip = model(Mode::tooltip, {});
    // At 6 points a character this title would be 120000 wide, so the room's width of 1504
    // decides.
    tip.item->title = huge;
    const auto cut = WindowListRoot::layout(tip, style, false, {}, std::nullopt, measure, {1504, 900});
    EXPECT_EQ(cut.size.width, 1504);
    EXPECT_TRUE(cut.content.itemsOf<TextItem>().front().truncatesTail);
}

TEST(WindowListRoot, EachTitleAndEachPartOfACutTitleKeepsItsOwnDirection) {
    // An override closed in the middle of the title: once the middle is left out, the
    // override would run on over the ellipsis and the end.
    const std::string title = "abc\u202Edef\u202C" + std::string(100, 'm') + "xyz";
    WindowListModel list = model(Mode::list, {window("w1", title), window("w2", "\u202EInbox")});
    const auto l = laidOut(list);
    ASSERT_EQ(l.rows.size(), 2u);
    // Read raw, without the helper that strips the marks, since the marks are what is tested.
    const std::string cut = l.rows[0].drawing.itemsOf<TextItem>().front().text;
    const size_t ellipsis = cut.find("…");
    ASSERT_NE(ellipsis, std::string::npos) << "the title is cut in its middle";
    // Six bytes: three for the opening mark and three for "abc".
    EXPECT_EQ(cut.substr(0, 6), "\u2068abc");
    // The three bytes before the ellipsis close the first part, and a new mark opens the second
    // part right after it. The 6 skips the ellipsis and that opening mark; the 9 leaves out those
    // and the closing mark as well. The text in between is taken from the cut title itself, so
    // this line checks the marks only.
    EXPECT_EQ(cut.substr(ellipsis - 3), "\u2069…\u2068" + cut.substr(ellipsis + 6, cut.size() - ellipsis - 9) + "\u2069");
    EXPECT_TRUE(cut.ends_with("xyz\u2069"));
    // The override in this title is never closed by the title. The closing isolate ends it, so it
    // cannot reach the text that follows.
    EXPECT_EQ(l.rows[1].drawing.itemsOf<TextItem>().front().text, "\u2068\u202EInbox\u2069") << "a whole title too";

    // The same windows as cards, because cards must isolate their titles just as rows do.
    list.mode = Mode::thumbnails;
    const auto cards = laidOut(list);
    EXPECT_NE(findText(cards.content, "\u202EInbox"), nullptr);
    for (const auto& text : cards.content.itemsOf<TextItem>()) {
        if (read(text.text).find("abc") == 0) {
            EXPECT_TRUE(text.text.starts_with("\u2068abc"));
        }
    }

    WindowListModel tip = model(Mode::tooltip, {});
    tip.item->title = "\u202Edoc";
    EXPECT_EQ(laidOut(tip).content.itemsOf<TextItem>().front().text, "\u2068\u202Edoc\u2069");
}

// Moving between rows gives an exit and an enter in either order. An enter always takes over,
// while an exit clears the hover only if it names the window that is hovered now.
TEST(WindowListRoot, HoverStaysOnTheSecondRowWhicheverReportComesFirst) {
    WindowListModel m;
    WindowListRoot::hoverChange(m, "w1", true);
    WindowListRoot::hoverChange(m, "w1", false);
    WindowListRoot::hoverChange(m, "w2", true);
    EXPECT_EQ(m.hoveredWindowID, "w2");
    // Here w3 is entered before w2 is left. Clearing on any exit would lose the hover at this
    // point.
    WindowListRoot::hoverChange(m, "w3", true);
    WindowListRoot::hoverChange(m, "w2", false);
    EXPECT_EQ(m.hoveredWindowID, "w3") << "the late exit of the row left does not clear the new one";
    WindowListRoot::hoverChange(m, "w3", false);
    EXPECT_EQ(m.hoveredWindowID, std::nullopt);
}

}  // namespace
}  // namespace tamsel::test
