/*
 * Turns a texture packer's description into named frames on one graphic. The five public readers
 * pass a format to read, which resolves the graphic, reuses a borderless atlas already filed
 * there, finds the text and sends it to the matching parser. The parsers differ in syntax and
 * strictness, but all of them hand addEntry the rectangle as it lies in the image and the offset
 * from the top left of the source area. Input that a parser rejects surfaces as core::Error with
 * the source name in front. addBorder derives a further collection from finished frames and uses
 * findFrame to reuse one that exists.
 */
#include "gx/graphics/frames/GxAtlasFrames.h"

#include "gx/GxG.h"
#include "gx/graphics/GxGraphic.h"
#include "gx/graphics/frames/GxFrame.h"
#include "gx/math/GxMath.h"
#include "gx/math/GxPoint.h"
#include "gx/math/GxRect.h"
#include "gx/system/frontEnds/BitmapFrontEnd.h"

#include "kit/Assets.h"

#include "core/Dynamic.h"
#include "core/Error.h"
#include "core/Json.h"
#include "core/Number.h"

#include <pugixml.hpp>

#include <cmath>
#include <string_view>

namespace
{
constexpr const char* WHITE_SPACE = "\t\n\v\f\r ";

std::string trim(std::string_view text)
{
    // Text made of white space alone gives an empty string. White space inside the text stays: " a
    // b " gives "a b".
    const std::size_t first = text.find_first_not_of(WHITE_SPACE);
    if (first == std::string_view::npos)
        return {};
    const std::size_t last = text.find_last_not_of(WHITE_SPACE);
    return std::string(text.substr(first, last - first + 1));
}

// The text split at line feeds, each line without a carriage return before its line feed.
std::vector<std::string> splitLines(const std::string& text)
{
    // The result has at least one element, since an empty text gives one empty line. The text
    // "a\r\nb" gives "a" and "b".
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true)
    {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(std::move(line));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return lines;
}

std::int32_t parseInt(const std::string& text)
{
    return core::parseIntPrefix(text);
}

double parseDecimal(const std::string& text)
{
    // Values that are not finite become 0, so neither NaN nor infinity reaches a rectangle from
    // here.
    const double value = core::parseFloatPrefix(text);
    return std::isfinite(value) ? value : 0.0;
}

double numberIn(const core::Dynamic& record, const char* field)
{
    // Anything but a number counts as 0, even a string such as "12"; the strict check is made on
    // the enclosing objects, in objectIn.
    const core::Dynamic& value = record[field];
    return value.isNumber() ? value.asFloat() : 0.0;
}

const core::Dynamic& objectIn(const core::Dynamic& record, const char* field, const std::string& entry)
{
    // The returned reference points into record and is valid only as long as record lives.
    const core::Dynamic& value = record[field];
    if (!value.isObject())
        throw core::Error(entry + ": \"" + field + "\": expected an object");
    return value;
}

pugi::xml_node firstElement(const pugi::xml_document& document, const std::string& sourceName)
{
    // Top-level nodes that are not elements are passed over; a document without an element is
    // rejected.
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element)
            return node;
    throw core::Error(sourceName + ": no root element");
}

void loadXml(pugi::xml_document& document, const std::string& text, const std::string& sourceName)
{
    // load_buffer parses its own copy of the text, so the document does not depend on the string
    // afterwards.
    const pugi::xml_parse_result result = document.load_buffer(text.data(), text.size());
    if (!result)
        throw core::Error(sourceName + ": offset " + std::to_string(result.offset) + ": " + result.description());
}

std::optional<std::string> attribute(const pugi::xml_node& node, const char* name)
{
    // A missing attribute gives nullopt and an empty one gives "". require depends on the
    // difference: it rejects the first and accepts the second.
    const pugi::xml_attribute a = node.attribute(name);
    if (!a)
        return std::nullopt;
    return std::string(a.value());
}

std::string require(const std::optional<std::string>& value, const std::string& element, const char* name)
{
    if (!value)
        throw core::Error(element + ": missing attribute \"" + name + "\"");
    return *value;
}

// The key of a LibGDX property line ("  xy: 2, 4" gives "xy"), or empty for any other line.
std::string propertyKey(const std::string& line)
{
    // A line with a colon has a key here even when it is an entry name; whether the key means a
    // property is decided by the two tests below.
    const std::size_t colon = line.find(':');
    if (colon == std::string::npos)
        return {};
    return trim(std::string_view(line).substr(0, colon));
}

bool isEntryProperty(const std::string& key)
{
    // index, split and pad are listed although parseLibGdx takes no value from them: an unlisted
    // key would end the entry and its line would be taken for the next name.
    static const char* const KEYS[] = {"rotate", "xy", "size", "orig", "offset", "index", "split", "pad"};
    for (const char* k : KEYS)
        if (key == k)
            return true;
    return false;
}

bool isPageProperty(const std::string& key)
{
    // size is an entry key as well, so this test is used only on the header lines after the page
    // name, where no entry has begun.
    return key == "size" || key == "format" || key == "filter" || key == "repeat" || key == "pma";
}
} // namespace

GxAtlasFrames::GxAtlasFrames(const std::shared_ptr<GxGraphic>& parentGraphic, GxPoint* collectionBorder)
    : GxFramesCollection(parentGraphic, GxFrameCollectionType::ATLAS, collectionBorder)
{
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::fromTexturePackerJson(const GxImageSource& source,
                                                                    const std::optional<std::string>& description)
{
    return read(source, description, Format::TexturePackerJson);
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::fromTexturePackerXml(const GxImageSource& source,
                                                                   const std::optional<std::string>& description)
{
    return read(source, description, Format::TexturePackerXml);
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::fromSparrow(const GxImageSource& source,
                                                          const std::optional<std::string>& description)
{
    return read(source, description, Format::Sparrow);
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::fromLibGdx(const GxImageSource& source,
                                                         const std::optional<std::string>& description)
{
    return read(source, description, Format::LibGdx);
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::fromSpriteSheetPacker(const GxImageSource& source,
                                                                    const std::optional<std::string>& description)
{
    return read(source, description, Format::SpriteSheetPacker);
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::read(const GxImageSource& source,
                                                   const std::optional<std::string>& description, Format format)
{
    auto graphic = GxG::bitmap->add(source, false);
    if (!graphic)
        return nullptr;
    // A borderless atlas already on the graphic is returned whatever format or description was
    // passed, so a different description has no effect while that atlas is filed.
    if (auto existing = findFrame(graphic))
        return existing;
    // Checked after the lookup, so a caller without a description can still fetch an atlas that
    // was read earlier.
    if (!description)
        return nullptr;
    std::string text = *description;
    std::string sourceName = "atlas description of " + graphic->key.value_or("an uncached image");
    // Only the catalogue turns an id into a text; a description is never opened as a file path.
    if (kit::Assets::exists(*description, kit::AssetType::TEXT))
    {
        // If the catalogue lists the asset but gives no text, the description itself is parsed as
        // the text.
        if (auto loaded = kit::Assets::getText(*description))
        {
            text = std::move(*loaded);
            sourceName = *description;
        }
    }
    // Filled before it is filed with the graphic, so a malformed description leaves nothing behind.
    auto atlas = std::make_shared<GxAtlasFrames>(graphic);
    atlas->parse(format, text, sourceName);
    // From here on findFrame can hand this collection to later readers of the same graphic.
    atlas->fileWithParent();
    return atlas;
}

void GxAtlasFrames::parse(Format format, const std::string& text, const std::string& sourceName)
{
    switch (format)
    {
    case Format::TexturePackerJson:
        parseTexturePackerJson(text, sourceName);
        break;
    case Format::TexturePackerXml:
        parseTexturePackerXml(text, sourceName);
        break;
    case Format::Sparrow:
        parseSparrow(text, sourceName);
        break;
    case Format::LibGdx:
        parseLibGdx(text, sourceName);
        break;
    case Format::SpriteSheetPacker:
        parseSpriteSheetPacker(text, sourceName);
        break;
    }
}

void GxAtlasFrames::addEntry(const std::optional<std::string>& name, double x, double y, double width, double height,
                             double sourceWidth, double sourceHeight, double offsetX, double offsetY,
                             GxFrameRotation angle, bool mirrorX, bool mirrorY)
{
    // Tested before a point or rectangle is taken from the pools. Entries without a name are not
    // compared, so several of them can be stored.
    if (name && framesHash.contains(*name))
        return;
    addAtlasFrame(GxRect::get(x, y, width, height), GxPoint::get(sourceWidth, sourceHeight),
                  GxPoint::get(offsetX, offsetY), name, angle, mirrorX, mirrorY);
}

// The packer gives w and h of the upright image, while the rectangle must match the pixels as
// stored, so a rotated entry swaps them: w 30 and h 50 become a 50 x 30 rectangle with an angle of
// -90. spriteSourceSize supplies the position of the trimmed image inside sourceSize; its own w
// and h are not read.
void GxAtlasFrames::texturePackerHelper(const std::optional<std::string>& frameName, const core::Dynamic& frameData,
                                        GxAtlasFrames& frames)
{
    const std::string entry = "frame \"" + frameName.value_or("null") + "\"";
    if (!frameData.isObject())
        throw core::Error(entry + ": expected an object");
    const bool rotated = frameData["rotated"].truthy();
    const core::Dynamic& sourceSize = objectIn(frameData, "sourceSize", entry);
    const core::Dynamic& spriteSourceSize = objectIn(frameData, "spriteSourceSize", entry);
    const core::Dynamic& frame = objectIn(frameData, "frame", entry);
    const double w = numberIn(frame, "w");
    const double h = numberIn(frame, "h");
    frames.addEntry(frameName, numberIn(frame, "x"), numberIn(frame, "y"), rotated ? h : w, rotated ? w : h,
                    numberIn(sourceSize, "w"), numberIn(sourceSize, "h"), numberIn(spriteSourceSize, "x"),
                    numberIn(spriteSourceSize, "y"),
                    rotated ? GxFrameRotation::ROTATION_MINUS_90 : GxFrameRotation::ROTATION_0);
}

void GxAtlasFrames::parseTexturePackerJson(const std::string& text, const std::string& sourceName)
{
    // parseJson is given the source name, so it stays outside the try block. Errors raised further
    // down know just their entry, and the catch puts the source name in front.
    const core::Dynamic root = core::parseJson(text, sourceName);
    const core::Dynamic& entries = root["frames"];
    try
    {
        if (entries.isArray())
        {
            for (const core::Dynamic& element : entries.elements())
            {
                // A string is the name as it stands, null leaves the frame without a name, and
                // another kind of value is used in its text form.
                const core::Dynamic& filename = element["filename"];
                std::optional<std::string> name;
                if (filename.isString())
                    name = filename.asString();
                else if (!filename.isNull())
                    name = filename.toString();
                texturePackerHelper(name, element, *this);
            }
        }
        else if (entries.isObject())
        {
            // In the hash form the key is the name, so a "filename" inside the entry is not looked
            // at.
            for (const std::string& key : entries.keys())
                texturePackerHelper(key, entries[key], *this);
        }
        else
        {
            throw core::Error("\"frames\": expected an array or an object");
        }
    }
    catch (const core::Error& e)
    {
        throw core::Error(sourceName + ": " + e.what());
    }
}

// Child elements are taken whatever their tag, and an absent number is read as empty text instead
// of being rejected. Either oX or oY marks an entry as trimmed, and oW and oH then give the source
// size; otherwise the source size is w x h with no offset.
void GxAtlasFrames::parseTexturePackerXml(const std::string& text, const std::string& sourceName)
{
    pugi::xml_document document;
    loadXml(document, text, sourceName);
    const pugi::xml_node root = firstElement(document, sourceName);
    for (pugi::xml_node child = root.first_child(); child; child = child.next_sibling())
    {
        if (child.type() != pugi::node_element)
            continue;
        const auto number = [&child](const char* name) { return parseInt(attribute(child, name).value_or("")); };
        const bool trimmed = child.attribute("oX") || child.attribute("oY");
        // Rotation needs exactly the value "y"; comparing optionals makes a missing attribute
        // count as not rotated.
        const bool rotated = attribute(child, "r") == std::optional<std::string>("y");
        const double w = number("w");
        const double h = number("h");
        addEntry(attribute(child, "n"), number("x"), number("y"), w, h, trimmed ? number("oW") : w,
                 trimmed ? number("oH") : h, trimmed ? number("oX") : 0, trimmed ? number("oY") : 0,
                 rotated ? GxFrameRotation::ROTATION_MINUS_90 : GxFrameRotation::ROTATION_0);
    }
}

// Stricter than the TexturePacker XML reader: name, position and size are mandatory. The trim
// values are optional as a group, but once frameX is present the other three must be there too.
void GxAtlasFrames::parseSparrow(const std::string& text, const std::string& sourceName)
{
    pugi::xml_document document;
    loadXml(document, text, sourceName);
    const pugi::xml_node root = firstElement(document, sourceName);
    // Counts SubTexture elements from 0 for the error text, so SubTexture[2] is the third one;
    // other elements do not count.
    std::size_t index = 0;
    for (pugi::xml_node child = root.child("SubTexture"); child; child = child.next_sibling("SubTexture"), ++index)
    {
        const std::string element = sourceName + ": SubTexture[" + std::to_string(index) + "]";
        const std::string name = require(attribute(child, "name"), element, "name");
        const bool trimmed = child.attribute("frameX");
        const bool rotated = attribute(child, "rotated") == std::optional<std::string>("true");
        const bool mirrorX = attribute(child, "flipX") == std::optional<std::string>("true");
        const bool mirrorY = attribute(child, "flipY") == std::optional<std::string>("true");
        const double x = parseDecimal(require(attribute(child, "x"), element, "x"));
        const double y = parseDecimal(require(attribute(child, "y"), element, "y"));
        const double w = parseDecimal(require(attribute(child, "width"), element, "width"));
        const double h = parseDecimal(require(attribute(child, "height"), element, "height"));
        double areaX = 0, areaY = 0, areaW = w, areaH = h;
        if (trimmed)
        {
            areaX = parseInt(require(attribute(child, "frameX"), element, "frameX"));
            areaY = parseInt(require(attribute(child, "frameY"), element, "frameY"));
            areaW = parseInt(require(attribute(child, "frameWidth"), element, "frameWidth"));
            areaH = parseInt(require(attribute(child, "frameHeight"), element, "frameHeight"));
        }
        // An untrimmed rotated entry has just its stored width and height, which are turned, so
        // the source size swaps them: a stored 50 x 30 shows as 30 x 50. For a trimmed entry
        // frameWidth and frameHeight are taken as given.
        const bool swap = rotated && !trimmed;
        // frameX and frameY have the opposite sign of the offset: frameX -4 gives offset 4.
        // Subtracting from 0.0 yields plain 0 for a value of 0, where a negation would yield -0.
        addEntry(name, x, y, w, h, swap ? areaH : areaW, swap ? areaW : areaH, 0.0 - areaX, 0.0 - areaY,
                 rotated ? GxFrameRotation::ROTATION_MINUS_90 : GxFrameRotation::ROTATION_0, mirrorX, mirrorY);
    }
}

// Writing into the caller's vector lets parseLibGdx use one pair for a whole text. Both entries
// are overwritten on each call, so nothing carries over from an earlier line.
std::vector<std::int32_t>& GxAtlasFrames::getDimensions(const std::string& line, std::vector<std::int32_t>& size)
{
    if (size.size() < 2)
        size.resize(2, 0);
    const std::size_t colon = line.find(':');
    const std::size_t start = colon == std::string::npos ? 0 : colon + 1;
    // The search starts after the colon, so "  size: 12, 34" is cut into the parts for 12 and 34.
    const std::size_t comma = line.find(',', start);
    // With a single number the second entry is 0: "xy: 7" gives 7 and 0.
    if (comma == std::string::npos)
    {
        size[0] = parseInt(line.substr(std::min(start, line.size())));
        size[1] = 0;
        return size;
    }
    size[0] = parseInt(line.substr(start, comma - start));
    size[1] = parseInt(line.substr(comma + 1));
    return size;
}

// The outer loop takes a name line and the inner one gathers the properties below it. size
// describes the upright image, so its numbers are swapped for a rotated entry. With orig height
// 100, size height 60 and an offset of 10 from the bottom, the offset from the top is 100 - 10 -
// 60 = 30; it is computed in double, so extreme numbers cannot overflow an integer.
void GxAtlasFrames::parseLibGdx(const std::string& text, const std::string& sourceName)
{
    // Read by key rather than by fixed line counts, so blank lines and extra keys (split, pad) cannot shift
    // the entries; only the first page belongs to this image.
    const std::vector<std::string> lines = splitLines(trim(text));
    std::size_t i = 1;
    while (i < lines.size() && (trim(lines[i]).empty() || isPageProperty(propertyKey(lines[i]))))
        ++i;
    std::vector<std::int32_t> pair(2, 0);
    while (i < lines.size())
    {
        // The line becomes the frame's name untrimmed, so blanks at its ends are part of the name.
        const std::string nameLine = lines[i];
        if (trim(nameLine).empty())
        {
            ++i;
            continue;
        }
        const std::size_t lineNumber = i + 1;
        ++i;
        // A property can turn up here when a blank line has already ended its entry, or when no
        // name came first.
        if (isEntryProperty(propertyKey(nameLine)))
            throw core::Error(sourceName + ": line " + std::to_string(lineNumber) +
                              ": a property without an entry name");
        bool rotated = false, hasXy = false, hasSize = false, hasOrig = false, isPage = false;
        std::int32_t x = 0, y = 0, w = 0, h = 0, origW = 0, origH = 0, offsetX = 0, offsetY = 0;
        while (i < lines.size())
        {
            // A blank line gives an empty key, which ends the entry just as the next name does.
            const std::string key = propertyKey(lines[i]);
            // These keys belong to a page header and not to an entry, so the line taken for a name
            // was the image name of another page. size cannot tell the two apart.
            if (key == "format" || key == "filter" || key == "repeat")
                isPage = true;
            else if (!isEntryProperty(key))
                break;
            const std::string& line = lines[i];
            if (key == "rotate")
                rotated = line.find("true") != std::string::npos;
            else if (key == "xy")
            {
                getDimensions(line, pair);
                x = pair[0];
                y = pair[1];
                hasXy = true;
            }
            else if (key == "size")
            {
                getDimensions(line, pair);
                w = pair[0];
                h = pair[1];
                hasSize = true;
            }
            else if (key == "orig")
            {
                getDimensions(line, pair);
                origW = pair[0];
                origH = pair[1];
                hasOrig = true;
            }
            else if (key == "offset")
            {
                getDimensions(line, pair);
                offsetX = pair[0];
                offsetY = pair[1];
            }
            ++i;
        }
        // Must come before the xy test: a page header has no xy and would be reported as a broken
        // entry. Entries of later pages are left unread.
        if (isPage)
            break;
        // xy and size are the two properties an entry cannot do without. The others have defaults:
        // orig is the size, offset is 0 and rotate is false.
        if (!hasXy || !hasSize)
            throw core::Error(sourceName + ": line " + std::to_string(lineNumber) + ": entry \"" + nameLine +
                              "\" lacks " + (hasXy ? "size" : "xy"));
        // Without orig the entry counts as untrimmed; if it has no offset either, the offset from
        // the top works out as h - 0 - h = 0.
        if (!hasOrig)
        {
            origW = w;
            origH = h;
        }
        // The offset's second number counts from the bottom of the source area.
        addEntry(nameLine, x, y, rotated ? h : w, rotated ? w : h, origW, origH, offsetX,
                 static_cast<double>(origH) - offsetY - h,
                 rotated ? GxFrameRotation::ROTATION_90 : GxFrameRotation::ROTATION_0);
    }
}

// The first "=" ends the name, so a name cannot contain one. "hero = 0 16 32 48" gives a 32 x 48
// frame at (0, 16), with a source size equal to the rectangle and no offset.
void GxAtlasFrames::parseSpriteSheetPacker(const std::string& text, const std::string& sourceName)
{
    const std::vector<std::string> lines = splitLines(trim(text));
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (trim(lines[i]).empty())
            continue;
        const std::size_t equals = lines[i].find('=');
        if (equals == std::string::npos)
            throw core::Error(sourceName + ": line " + std::to_string(i + 1) +
                              ": expected \"name = x y width height\"");
        const std::string name = trim(std::string_view(lines[i]).substr(0, equals));
        const std::string values = trim(std::string_view(lines[i]).substr(equals + 1));
        std::vector<std::string> parts;
        std::size_t start = 0;
        while (true)
        {
            const std::size_t space = values.find(' ', start);
            parts.push_back(values.substr(start, space == std::string::npos ? std::string::npos : space - start));
            if (space == std::string::npos)
                break;
            start = space + 1;
        }
        // Positions past the end of the list count as 0, so a line with too few values gives zeros
        // instead of reading out of range.
        const auto part = [&parts](std::size_t k) { return k < parts.size() ? parseInt(parts[k]) : 0; };
        const double w = part(2), h = part(3);
        addEntry(name, part(0), part(1), w, h, w, h, 0, 0, GxFrameRotation::ROTATION_0);
    }
}

std::shared_ptr<GxAtlasFrames> GxAtlasFrames::findFrame(const std::shared_ptr<GxGraphic>& graphic, GxPoint* wanted)
{
    const double bx = wanted != nullptr ? wanted->x : 0;
    const double by = wanted != nullptr ? wanted->y : 0;
    std::shared_ptr<GxAtlasFrames> result;
    if (graphic)
    {
        for (const auto& collection : graphic->getFramesCollections(GxFrameCollectionType::ATLAS))
        {
            // The cast and the null test pass over a collection that is of another class or has no
            // border to compare.
            auto atlas = std::dynamic_pointer_cast<GxAtlasFrames>(collection);
            if (atlas && atlas->border != nullptr && GxMath::equal(atlas->border->x, bx) &&
                GxMath::equal(atlas->border->y, by))
            {
                result = atlas;
                break;
            }
        }
    }
    // Reached on all paths, with a null graphic as well, so a caller can pass a weak point and
    // forget it. A point that is not weak stays the caller's, which addBorder relies on.
    if (wanted != nullptr)
        wanted->putWeak();
    return result;
}

std::shared_ptr<GxFramesCollection> GxAtlasFrames::addBorder(GxPoint* extra)
{
    // Copied before putWeak, since a weak point may be reused by others from then on.
    const double extraX = extra != nullptr ? extra->x : 0;
    const double extraY = extra != nullptr ? extra->y : 0;
    if (extra != nullptr)
        extra->putWeak();
    auto graphic = get_parent();
    if (!graphic)
        return nullptr;
    // Borders add up: (1, 1) with (2, 2) more looks for (3, 3). This point is not weak, so it
    // survives findFrame; it is put back when a collection is found and otherwise goes to the new
    // collection as its border.
    GxPoint* combined = GxPoint::get(border->x + extraX, border->y + extraY);
    if (auto found = findFrame(graphic, combined))
    {
        combined->put();
        return found;
    }
    auto atlas = GxFramesCollection::create<GxAtlasFrames>(graphic, combined);
    GxPoint* step = GxPoint::get(extraX, extraY);
    // The frames are cut by the extra alone, because they already leave out this collection's
    // present border. Empty slots are skipped.
    for (const auto& frame : frames)
        if (frame)
            atlas->pushFrame(frame->setBorderTo(*step));
    step->put();
    return atlas;
}
