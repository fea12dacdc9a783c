#pragma once

#include <cstdint>
#include <string>

namespace tamsel::bench {

// Application names as an installed catalogue has them: mostly Latin names of one to three
// words, every seventh a Korean one, each ending in its number. The names and every other draw
// come from one fixed pseudo-random stream, so a run always builds the same catalogue.
class AppNames {
public:
    // The next draw of the stream, 0 to 32767.
    uint32_t next() {
        seed_ = seed_ * 1103515245u + 12345u;
        return (seed_ >> 16) & 0x7FFF;
    }

    // The name of the application numbered `i`.
    std::string name(int i) {
        static const char* const latin[] = {"Safari", "Studio", "Code", "Photo", "Music", "Notes", "Mail", "Sales",
                                            "Pro", "Editor", "Viewer", "Desk", "Cloud", "Sync", "Maps", "Terminal",
                                            "Preview", "Capture", "Writer", "Sheets", "Slides", "Player", "Remote",
                                            "Backup"};
        static const char* const korean[] = {"카카오톡", "네이버", "한글", "지도", "사진", "메모", "은행", "증권", "쇼핑", "번역기"};
        std::string out;
        if (i % 7 == 0) {
            out.append(korean[next() % 10]).append(" ").append(korean[next() % 10]);
        } else {
            const int words = 1 + static_cast<int>(next() % 3);
            for (int w = 0; w < words; ++w) out.append(latin[next() % 24]).append(" ");
        }
        out.append(std::to_string(i));
        return out;
    }

private:
    uint32_t seed_ = 12345;
};

}  // namespace tamsel::bench
