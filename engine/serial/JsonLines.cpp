/*
 * Parses JSON text into a json value and records the line on which its values stand. The parser
 * reads through a TrackingIterator, which publishes its position through a shared pointer; Builder
 * receives the parser's events and turns that position into a line. It grows the document and a
 * tree of LineNodes of the same shape side by side. Only after a successful parse does Fill walk
 * both together and hand each value with its line to JsonLines.
 */
#include "engine/serial/JsonLines.h"

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace engine {

namespace {

using json = nlohmann::json;

// Reports how far the parser has read, so each event knows the line it stands on.
class TrackingIterator {
  public:
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    TrackingIterator(const char* p, const char** sink) : _p(p), _sink(sink) {}
    reference operator*() const { return *_p; }
    // Copies of the iterator share one sink, so it holds the position of whichever copy moved
    // last: one past the last character consumed.
    TrackingIterator& operator++() {
        ++_p;
        *_sink = _p;
        return *this;
    }
    TrackingIterator operator++(int) {
        TrackingIterator old = *this;
        ++*this;
        return old;
    }
    bool operator==(const TrackingIterator& o) const { return _p == o._p; }

  private:
    const char* _p;
    const char** _sink;
};

// Mirrors one json value: `members` by key for an object, `items` by index for an array, both
// empty for a scalar.
struct LineNode {
    int line = 0;
    std::map<std::string, LineNode, std::less<>> members;
    std::vector<LineNode> items;
};

// Event handler for json::sax_parse; returning false from an event stops the parse. `_stack` holds
// the containers still open, innermost last, and an empty stack means that the next value is the
// root.
class Builder {
  public:
    Builder(std::string_view text, const char** read, json& root, JsonParseError& error)
        : _text(text), _read(read), _root(root), _error(error) {
        for (size_t i = 0; i < text.size(); ++i) {
            if (text[i] == '\n') {
                _newlines.push_back(i);
            }
        }
    }

    bool null() { return Value(json(nullptr), false); }
    bool boolean(bool v) { return Value(json(v), false); }
    bool number_integer(json::number_integer_t v) { return Value(json(v), true); }
    bool number_unsigned(json::number_unsigned_t v) { return Value(json(v), true); }
    bool number_float(json::number_float_t v, const std::string&) { return Value(json(v), true); }
    bool string(std::string& v) { return Value(json(std::move(v)), false); }
    bool binary(json::binary_t&) { return false; }
    bool start_object(std::size_t) {
        if (TooDeep()) {
            return false;
        }
        _stack.push_back(Place(json::object(), LineNow(false)));
        return true;
    }
    bool key(std::string& k) {
        Frame& top = _stack.back();
        // Checked before the value arrives, because Place would silently overwrite the earlier
        // member.
        if (top.value->contains(k)) {
            _error = {LineNow(false), "key \"" + k + "\" appears twice in one object"};
            return false;
        }
        _key = k;
        _keyLine = LineNow(false);
        return true;
    }
    bool end_object() {
        _stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) {
        if (TooDeep()) {
            return false;
        }
        _stack.push_back(Place(json::array(), LineNow(false)));
        return true;
    }
    bool end_array() {
        _stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception& ex) {
        std::string what = ex.what();
        // Drop nlohmann's "[json.exception...] parse error at line L, column C: " preamble.
        size_t column = what.find("column ");
        size_t colon = column == std::string::npos ? std::string::npos : what.find(": ", column);
        std::string message = colon == std::string::npos ? what : what.substr(colon + 2);
        // The position counts characters read, so the last one is at position - 1; zero is kept
        // apart because the unsigned subtraction would wrap.
        _error = {LineAt(position == 0 ? 0 : position - 1), "invalid JSON: " + message};
        return false;
    }

    void Fill(JsonLines& lines) { Walk(_root, _rootNode, lines); }

  private:
    // The pointers of open frames stay valid because only the innermost container grows. That may
    // move its elements, but by then they are closed and no frame points at them.
    struct Frame {
        json* value;
        LineNode* node;
    };

    // Content never nests this deep; the limit keeps recursive readers off the stack's end.
    bool TooDeep() {
        // With 256 containers open, the next one is refused.
        if (_stack.size() < kMaxDepth) {
            return false;
        }
        _error = {LineNow(false), "values nest deeper than " + std::to_string(kMaxDepth) + " levels"};
        return true;
    }
    static constexpr size_t kMaxDepth = 256;

    int LineAt(size_t offset) const {
        auto it = std::lower_bound(_newlines.begin(), _newlines.end(), offset);
        return 1 + static_cast<int>(it - _newlines.begin());
    }
    // The line of the last character of the token just read. A number is only known to end
    // after the parser has read one character past it.
    int LineNow(bool number) const {
        size_t consumed = static_cast<size_t>(*_read - _text.data());
        if (consumed == 0) {
            return 1;
        }
        size_t last = consumed - 1;
        // In "12," the comma has been read too, so the position steps back to the 2. A number that
        // ends the text has nothing after it, and its last digit is kept.
        if (number && last > 0 && last < _text.size()) {
            char c = _text[last];
            bool partOfNumber =
                (c >= '0' && c <= '9') || c == '.' || c == 'e' || c == 'E' || c == '+' || c == '-';
            if (!partOfNumber) {
                --last;
            }
        }
        return LineAt(last);
    }

    bool Value(json&& v, bool number) {
        Place(std::move(v), LineNow(number));
        return true;
    }

    // Stores a value in the innermost open container, or as the root, and its line in the matching
    // LineNode. The returned addresses let start_object and start_array push the new container as
    // the next frame.
    Frame Place(json&& v, int line) {
        if (_stack.empty()) {
            _root = std::move(v);
            _rootNode.line = line;
            return {&_root, &_rootNode};
        }
        Frame& top = _stack.back();
        if (top.value->is_object()) {
            json& slot = (*top.value)[_key];
            slot = std::move(v);
            LineNode& n = top.node->members[_key];
            n.line = _keyLine;
            return {&slot, &n};
        }
        // Both lists grow in step, so index i means the same element in Walk.
        top.value->push_back(std::move(v));
        top.node->items.emplace_back();
        top.node->items.back().line = line;
        return {&top.value->back(), &top.node->items.back()};
    }

    // Addresses are final only once the whole document exists (arrays grow while parsing).
    static void Walk(const json& v, const LineNode& n, JsonLines& lines) {
        lines.Set(v, n.line);
        if (v.is_object()) {
            for (auto it = v.begin(); it != v.end(); ++it) {
                auto m = n.members.find(it.key());
                if (m != n.members.end()) {
                    Walk(it.value(), m->second, lines);
                }
            }
        } else if (v.is_array()) {
            for (size_t i = 0; i < v.size() && i < n.items.size(); ++i) {
                Walk(v[i], n.items[i], lines);
            }
        }
    }

    std::string_view _text;
    const char** _read;
    json& _root;
    JsonParseError& _error;
    std::vector<size_t> _newlines;
    std::vector<Frame> _stack;
    LineNode _rootNode;
    std::string _key;
    int _keyLine = 0;
};

}  // namespace

bool ParseJsonWithLines(std::string_view text, nlohmann::json& out, JsonLines& lines, JsonParseError& error) {
    // Starts at the beginning of the text, so LineNow sees nothing consumed until the first
    // character is read.
    const char* read = text.data();
    Builder builder(text, &read, out, error);
    TrackingIterator first(text.data(), &read), last(text.data() + text.size(), &read);
    bool ok = false;
    try {
        ok = json::sax_parse(first, last, &builder);
    } catch (const json::exception& e) {
        error = {1, std::string("invalid JSON: ") + e.what()};
        ok = false;
    }
    if (!ok) {
        // A message already set by the builder is more exact and is kept.
        if (error.message.empty()) {
            error = {1, "invalid JSON"};
        }
        // Drops the partly built document. `lines` gets no entries on this path, as Fill has not
        // run.
        out = nullptr;
        return false;
    }
    builder.Fill(lines);
    return true;
}

}  // namespace engine
