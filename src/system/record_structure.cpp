// The shape of a stored record, checked in one pass over its text without building a tree.
#include "system/record_structure.h"

#include <set>
#include <string>

#include <nlohmann/json.hpp>

#include "system/record_reader.h"

namespace Brisvale::Scripts::System {

namespace {

using nlohmann::json;

// Walks the JSON text as a stream of parser events and keeps a stack of the arrays and objects
// still open, so depth and repeated members are found without a tree. An opening pushes a
// container, a close pops it, and keys and values update the one on top; the stack also spells the
// path of a fault. An event that returns false ends the pass, as too deep nesting and syntax
// errors do, while duplicates are collected and the pass goes on.
class StructureHandler : public nlohmann::json_sax<json> {
public:
    explicit StructureHandler(RecordStructure::Faults& faults) : faults(faults) {}

    bool null() override { return Value(); }
    bool boolean(bool) override { return Value(); }
    bool number_integer(number_integer_t) override { return Value(); }
    bool number_unsigned(number_unsigned_t) override { return Value(); }
    bool number_float(number_float_t, const string_t&) override { return Value(); }
    bool string(string_t&) override { return Value(); }
    bool binary(binary_t&) override { return Value(); }
    bool start_object(std::size_t) override { return Open(true); }
    bool key(string_t& name) override {
        Container& object = open.back();
        // Stored before the duplicate test because Path() reads it; otherwise a repeated member
        // would be reported under the member before it.
        object.key = name;
        if (!object.keys.insert(name).second)
            faults.duplicates.push_back({Path(), "member \"" + name + "\" is given twice"});
        return true;
    }
    bool end_object() override { return Close(); }
    bool start_array(std::size_t) override { return Open(false); }
    bool end_array() override { return Close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override {
        return false;
    }

private:
    struct Container {
        explicit Container(bool object) : object(object) {}
        bool object;
        std::size_t elements = 0;  // of an array: the ones begun so far
        std::string key;           // of an object: the member being read
        std::set<std::string, std::less<>> keys;
    };

    bool Value() {
        if (!open.empty() && !open.back().object) ++open.back().elements;
        return true;
    }
    bool Open(bool object) {
        // A nested container is itself an element of its parent, so it is counted there first: for
        // one opened as an array's third element the count becomes 3 and Path() ends in index 2.
        Value();
        // Tested before the push, so the sixteenth level is still accepted and the seventeenth is
        // refused.
        if (open.size() >= RecordStructure::MaxDepth) {
            faults.tooDeep = RecordError{Path(), "arrays and objects are nested deeper than " +
                                                     std::to_string(RecordStructure::MaxDepth) + " levels"};
            return false;
        }
        open.emplace_back(object);
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
    std::string Path() const {
        std::string path = "$";
        // An array on the stack has counted the element being read by the time a fault asks for
        // the path, so elements - 1 does not wrap below zero.
        for (const Container& container : open)
            path = container.object ? RecordReader::Member(path, container.key)
                                    : RecordReader::Element(path, container.elements - 1);
        return path;
    }

    RecordStructure::Faults& faults;
    std::vector<Container> open;
};

}  // namespace

RecordStructure::Faults RecordStructure::Check(std::string_view text) {
    Faults faults;
    StructureHandler handler(faults);
    json::sax_parse(text.begin(), text.end(), &handler);
    return faults;
}

}  // namespace Brisvale::Scripts::System
