// Building the Tiled files' XML with tinyxml2 and printing it with one space of indent.
#include "tiled/tiled_document.h"

#include <charconv>

#include "tiled/xml_text.h"

namespace kelvarn {

namespace {

using tinyxml2::XMLElement;
using tinyxml2::XMLNode;

// tinyxml2's printer with Tiled's indent: one space a level.
class TiledPrinter : public tinyxml2::XMLPrinter {
protected:
    void PrintSpace(int depth) override {
        for (int i = 0; i < depth; ++i) Write(" ", 1);
    }
};

int Depth(const XMLNode* node) {
    int depth = 0;
    for (const XMLNode* up = node->Parent(); up && up->ToElement(); up = up->Parent()) ++depth;
    return depth;
}

}  // namespace

// Entities are not processed: the values are stored escaped and printed as they are.
TiledDocument::TiledDocument() : document_(false) {
    document_.InsertEndChild(document_.NewDeclaration());
}

XMLElement* TiledDocument::Root(const char* name) {
    return Add(&document_, name);
}

XMLElement* TiledDocument::Add(XMLNode* parent, const char* name) {
    return parent->InsertEndChild(document_.NewElement(name))->ToElement();
}

void TiledDocument::SetText(XMLElement* element, const std::string& utf8) {
    SetPlainText(element, XmlEscaped(utf8));
}

void TiledDocument::SetPlainText(XMLElement* element, const std::string& text) {
    element->InsertEndChild(document_.NewText(text.c_str()));
}

void TiledDocument::KeepEndTag(XMLElement* element) {
    // White space up to the end tag's indent, which the printer then does not add.
    if (element->NoChildren())
        SetPlainText(element, "\n" + std::string(static_cast<size_t>(Depth(element)), ' '));
}

void TiledDocument::AddProperties(XMLElement* owner, const std::vector<TiledProperty>& properties) {
    if (properties.empty()) return;
    XMLElement* list = Add(owner, "properties");
    for (const TiledProperty& p : properties) {
        XMLElement* property = Add(list, "property");
        SetTextAttribute(property, "name", p.name);
        if (!p.type.empty()) SetTextAttribute(property, "type", p.type);
        SetTextAttribute(property, "value", p.value);
    }
}

std::string TiledDocument::Text() const {
    TiledPrinter printer;
    document_.Print(&printer);
    return std::string(printer.CStr(), static_cast<size_t>(printer.CStrSize() - 1));
}

void SetTextAttribute(XMLElement* element, const char* name, const std::string& utf8) {
    element->SetAttribute(name, XmlEscaped(utf8).c_str());
}

void SetIntegerAttribute(XMLElement* element, const char* name, int64_t value) {
    element->SetAttribute(name, std::to_string(value).c_str());
}

void SetCoordinateAttribute(XMLElement* element, const char* name, double value) {
    char digits[400];
    const std::to_chars_result end =
        std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed);
    element->SetAttribute(name, std::string(digits, end.ptr).c_str());
}

}  // namespace kelvarn
