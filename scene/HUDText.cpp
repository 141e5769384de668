// The corner-text overlay: slot storage, text placement and the camera settings of a HUD.

#include "scene/HUDText.h"

#include <osgText/Text>
#include <osgViewer/GraphicsWindow>

#include <cwchar>

#include "scene/KWWindowReSizeTextCallBack.h"

namespace
{
// Node mask of the text node: a visitor whose traversal mask lacks this bit passes the texts by,
// so culling or picking can leave them out by mask.
const unsigned TEXT_NODE_MASK = 8;
/// Distance of the texts from the window edges, in pixels.
const float EDGE_INSET = 3.0f;

// A zero in the first character is enough, since the slots are read as zero-terminated strings;
// the characters behind it stay uninitialised.
void ClearSlots(wchar_t (&slots)[HUDText::SLOT_COUNT][HUDText::MAX_TEXT_LENGTH + 1])
{
    for (auto& slot : slots)
        slot[0] = L'\0';
}

// Null when the node does not exist yet, the index is past its last drawable, or the drawable
// there is no text, so setText simply skips that corner.
osgText::Text* TextAt(osg::Geode* node, unsigned index)
{
    if (!node || index >= node->getNumDrawables())
        return nullptr;
    return dynamic_cast<osgText::Text*>(node->getDrawable(index));
}
} // namespace

// This constructor alone gives _alignments its SLOT_COUNT entries, which setText requires before
// it stores anything.
HUDText::HUDText(osg::Camera* mainCamera)
    : _mainCamera(mainCamera), _alignments(SLOT_COUNT, 0), _characterSize(12.0f), _color(1.0f, 1.0f, 1.0f, 1.0f)
{
    ClearSlots(_slotTexts);
    setViewMatrix(osg::Matrix::identity());
    // The absolute frame keeps the view and projection of the cameras above out of the text
    // positions.
    setReferenceFrame(osg::Transform::ABSOLUTE_RF);
    setRenderOrder(osg::Camera::POST_RENDER, 1);
    // Depth only: the scene drawn before stays visible under the texts.
    setClearMask(GL_DEPTH_BUFFER_BIT);
    // OVERRIDE keeps lighting off for state sets further down too, so the texts show their plain
    // colour.
    getOrCreateStateSet()->setMode(GL_LIGHTING, osg::StateAttribute::OFF | osg::StateAttribute::OVERRIDE);
    // No projection here: the resize callback fits it to the window (and the view does once at set-up).
    setEventCallback(new KWWindowReSizeTextCallBack);
}

HUDText::HUDText() : _characterSize(12.0f), _color(0.0f, 0.0f, 0.0f, 0.0f)
{
    ClearSlots(_slotTexts);
}

HUDText::HUDText(const HUDText& other, const osg::CopyOp& copyop)
    : osg::Camera(other, copyop), _mainCamera(other._mainCamera), _characterSize(12.0f), _color(0.0f, 0.0f, 0.0f, 0.0f)
{
    ClearSlots(_slotTexts);
}

void HUDText::traverse(osg::NodeVisitor& nv)
{
    osg::Group::traverse(nv);
}

// The order of addDrawable fixes the slot numbers: setText and the resize callback find the texts
// by drawable index 0, 1 and 2.
void HUDText::createText()
{
    _textNode = new osg::Geode;
    _textNode->setNodeMask(TEXT_NODE_MASK);

    osg::ref_ptr<osgText::Text> first = new osgText::Text;
    // An empty name gives no font file, so the text library's default font is used.
    first->setFont(_fontName);
    first->setCharacterSize(_characterSize);
    first->setText(L"");
    // Marked dynamic because setText changes it between frames; a threaded viewer then finishes
    // drawing it before the next update.
    first->setDataVariance(osg::Object::DYNAMIC);
    _textNode->addDrawable(first.get());

    osg::ref_ptr<osgText::Text> second = new osgText::Text;
    second->setText(L"");
    second->setDataVariance(osg::Object::DYNAMIC);
    _textNode->addDrawable(second.get());

    osg::ref_ptr<osgText::Text> third = new osgText::Text;
    third->setDataVariance(osg::Object::DYNAMIC);
    _textNode->addDrawable(third.get());

    addChild(_textNode.get());
}

// Stores one slot but places all three again, so a changed colour or window size reaches each
// corner.
void HUDText::setText(const wchar_t* text, int slot, int alignment)
{
    osg::ref_ptr<osg::Camera> mainCamera;
    // The lock holds a counted reference for the whole call and fails once the main camera is gone
    // or was never set.
    if (!_mainCamera.lock(mainCamera))
        return;
    auto* window = dynamic_cast<osgViewer::GraphicsWindow*>(mainCamera->getGraphicsContext());
    const osg::GraphicsContext::Traits* traits = window ? window->getTraits() : nullptr;
    // All checks come before the first write, so a refused call leaves the stored slots as they
    // were.
    if (!traits || slot < 0 || slot >= SLOT_COUNT || !text || _alignments.size() != SLOT_COUNT)
        return;
    const float w = static_cast<float>(traits->width);
    const float h = static_cast<float>(traits->height);

    // wcsncpy writes no terminator when the text fills the limit: of 300 characters the first 255
    // are kept, and the next line puts the zero at index 255.
    std::wcsncpy(_slotTexts[slot], text, MAX_TEXT_LENGTH);
    _slotTexts[slot][MAX_TEXT_LENGTH] = L'\0';
    _alignments[slot] = toAlignment(alignment);

    // Text 0 keeps the size it was created with: only texts 1 and 2 take the stored size.
    if (osgText::Text* upperLeft = TextAt(_textNode.get(), 0))
    {
        upperLeft->setAlignment(static_cast<osgText::TextBase::AlignmentType>(_alignments[0]));
        upperLeft->setColor(_color);
        upperLeft->setPosition(osg::Vec3(EDGE_INSET, h - EDGE_INSET, 0.0f));
        upperLeft->setText(_slotTexts[0]);
    }
    if (osgText::Text* upperRight = TextAt(_textNode.get(), 1))
    {
        upperRight->setCharacterSize(_characterSize);
        upperRight->setAlignment(static_cast<osgText::TextBase::AlignmentType>(_alignments[1]));
        upperRight->setColor(_color);
        // With a window of 800 x 600 the three anchors are (3, 597), (797, 597) and (3, 3). The
        // slot's alignment decides to which side of its anchor a text extends.
        upperRight->setPosition(osg::Vec3(w - EDGE_INSET, h - EDGE_INSET, 0.0f));
        upperRight->setText(_slotTexts[1]);
    }
    if (osgText::Text* lowerLeft = TextAt(_textNode.get(), 2))
    {
        lowerLeft->setCharacterSize(_characterSize);
        lowerLeft->setAlignment(static_cast<osgText::TextBase::AlignmentType>(_alignments[2]));
        lowerLeft->setColor(_color);
        lowerLeft->setPosition(osg::Vec3(EDGE_INSET, EDGE_INSET, 0.0f));
        lowerLeft->setText(_slotTexts[2]);
    }
}

void HUDText::setStyle(float size, const osg::Vec4& color, const std::string& font)
{
    _characterSize = size;
    _color = color;
    _fontName = font;
}

// The range check makes the casts to AlignmentType in setText valid for whatever integer the
// caller passes.
int HUDText::toAlignment(int value)
{
    if (value >= osgText::TextBase::LEFT_TOP && value <= osgText::TextBase::RIGHT_BOTTOM_BASE_LINE)
        return value;
    return osgText::TextBase::LEFT_BASE_LINE;
}

std::wstring HUDText::getSlotText(int slot) const
{
    if (slot < 0 || slot >= SLOT_COUNT)
        return std::wstring();
    return std::wstring(_slotTexts[slot]);
}

// Checked against the vector's own size, as it is empty in a cloned or default-built HUD; there
// each slot gives -1.
int HUDText::getSlotAlignment(int slot) const
{
    if (slot < 0 || slot >= static_cast<int>(_alignments.size()))
        return -1;
    return _alignments[slot];
}
