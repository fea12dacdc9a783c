/*
 * Holds a table of declared types and answers two questions from it: whether one type conforms to
 * another, and which type a filename extension stands for under a given supertype. Both walk the
 * table's parent links through conformsLocked. One mutex guards the table, and the public methods
 * take it before they touch the declarations.
 */
#include "platform/sim/SimUniformTypes.h"

#include <algorithm>

#include "core/Text.h"

namespace tamsel::sim {

SimUniformTypes::SimUniformTypes() {
    // Parents are looked up by identifier when asked, so a type may name one declared further
    // down. Order matters only when types share an extension: the first that fits is chosen.
    declarations_ = {
        {"public.item", {}, {}},
        {"public.content", {}, {}},
        {"public.data", {}, {"public.item"}},
        {"public.text", {}, {"public.data", "public.content"}},
        {"public.plain-text", {"txt", "text"}, {"public.text"}},
        {"public.json", {"json"}, {"public.text"}},
        {"net.daringfireball.markdown", {"md", "markdown"}, {"public.plain-text"}},
        {"public.rtf", {"rtf"}, {"public.text"}},
        {"public.html", {"html", "htm"}, {"public.text"}},
        {"public.comma-separated-values-text", {"csv"}, {"public.text"}},
        {"public.image", {}, {"public.data", "public.content"}},
        {"public.png", {"png"}, {"public.image"}},
        {"public.jpeg", {"jpg", "jpeg"}, {"public.image"}},
        {"com.adobe.pdf", {"pdf"}, {"public.data", "public.composite-content"}},
        {"public.composite-content", {}, {"public.content"}},
        {"com.apple.package", {}, {"public.directory"}},
        {"public.directory", {}, {"public.item"}},
        // A document that is a folder: it conforms to no data type.
        {"com.apple.rtfd", {"rtfd"}, {"com.apple.package", "public.composite-content"}},
    };
}

void SimUniformTypes::declare(Declaration declaration) {
    std::lock_guard lock(mutex_);
    // type() lowercases what it is asked for, so extensions stored in another case would never be
    // found.
    for (auto& extension : declaration.extensions) extension = Text::lowercased(extension);
    // A replaced type moves to the end of the table, and so behind other types with the same
    // extension.
    std::erase_if(declarations_, [&](const Declaration& d) { return d.identifier == declaration.identifier; });
    declarations_.push_back(std::move(declaration));
}

bool SimUniformTypes::conforms(const std::string& identifier, const std::string& supertype) const {
    std::lock_guard lock(mutex_);
    // The recursion has its own method because std::mutex must not be locked again by the thread
    // that holds it.
    return conformsLocked(identifier, supertype, 0);
}

bool SimUniformTypes::conformsLocked(const std::string& identifier, const std::string& supertype, int depth) const {
    if (identifier == supertype) return true;
    // Ends the walk when declarations form a cycle. Markdown reaches public.data at depth 3,
    // through public.plain-text and public.text.
    if (depth > 16) return false;
    for (const auto& d : declarations_) {
        if (d.identifier != identifier) continue;
        // Identifiers are unique in the table, so the first entry found settles the answer. An
        // undeclared identifier conforms only to itself.
        return std::any_of(d.conformsTo.begin(), d.conformsTo.end(),
                           [&](const std::string& parent) { return conformsLocked(parent, supertype, depth + 1); });
    }
    return false;
}

std::optional<platform::UniformType> SimUniformTypes::type(const std::string& filenameExtension,
                                                           const std::string& supertype) const {
    if (filenameExtension.empty()) return std::nullopt;
    const std::string extension = Text::lowercased(filenameExtension);
    std::lock_guard lock(mutex_);
    for (const auto& d : declarations_) {
        if (std::find(d.extensions.begin(), d.extensions.end(), extension) == d.extensions.end()) continue;
        // A type with the extension but outside the supertype is passed over: "rtfd" under
        // public.data finds com.apple.rtfd, which does not conform, and ends as the dynamic
        // "dyn.rtfd". "JPG" under public.image gives public.jpeg.
        if (conformsLocked(d.identifier, supertype, 0)) return platform::UniformType{d.identifier, false};
    }
    // The dynamic type is given for any supertype, without a conformance check.
    return platform::UniformType{"dyn." + extension, true};
}

}  // namespace tamsel::sim
