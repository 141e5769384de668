#pragma once
// HUDText: up to three lines of text in corners of the view's window, drawn over the 3-D scene.
//
// Slot 0 sits in the upper-left corner, slot 1 in the upper-right and slot 2 in the lower-left.
// The camera draws in window pixels (origin lower-left) once its resize callback
// (KWWindowReSizeTextCallBack) has fitted the projection to the window. The text, the alignment
// of each slot and the shared style are stored here and applied to the texts by setText; setStyle
// only stores, so a new style shows with the next setText.
//
// Owned (ref_ptr) by the view's implementation object and by the scene root it hangs under. The
// main camera is observed, not owned.

#include <osg/Camera>
#include <osg/Geode>
#include <osg/Vec4>
#include <osg/observer_ptr>
#include <osg/ref_ptr>

#include <string>
#include <vector>

class HUDText : public osg::Camera
{
public:
    /// Characters a slot holds, not counting its terminating zero; longer texts are cut.
    static const int MAX_TEXT_LENGTH = 255;
    /// Corner slots: upper-left, upper-right, lower-left.
    static const int SLOT_COUNT = 3;

    /// A HUD camera over `mainCamera`, whose graphics window gives the window size.
    explicit HUDText(osg::Camera* mainCamera);
    /// The camera part only, for the scene-graph library's cloning: no texts, no callback.
    HUDText();
    /// Copies the camera and observes the same main camera; no texts, no callback.
    HUDText(const HUDText& other, const osg::CopyOp& copyop = osg::CopyOp::SHALLOW_COPY);

    META_Node(osg, HUDText);

    /// Traverses the children as a plain group does.
    virtual void traverse(osg::NodeVisitor& nv) override;

    /// Builds the text node with its three texts and hangs it below the camera.
    void createText();
    /// Stores `text` and `alignment` for `slot` and applies all three slots again. A slot other
    /// than 0 to 2, a null text or a main camera without a graphics window change nothing.
    void setText(const wchar_t* text, int slot, int alignment);
    /// Stores size, colour and font for the next setText; changes no text now.
    void setStyle(float size, const osg::Vec4& color, const std::string& font);
    /// An osgText alignment value (0 to 14) unchanged, anything else LEFT_BASE_LINE (9).
    static int toAlignment(int value);

    /// The node holding the three texts; null before createText.
    osg::Geode* getTextNode() const { return _textNode.get(); }
    /// The stored text of `slot` (empty for a slot other than 0 to 2).
    std::wstring getSlotText(int slot) const;
    /// The stored alignment of `slot`; -1 for a slot that has none.
    int getSlotAlignment(int slot) const;
    float getCharacterSize() const { return _characterSize; }
    const osg::Vec4& getColor() const { return _color; }
    const std::string& getFontName() const { return _fontName; }

protected:
    virtual ~HUDText() = default;

    osg::ref_ptr<osg::Geode> _textNode;
    osg::observer_ptr<osg::Camera> _mainCamera;
    wchar_t _slotTexts[SLOT_COUNT][MAX_TEXT_LENGTH + 1];
    std::vector<int> _alignments;
    float _characterSize;
    osg::Vec4 _color;
    std::string _fontName;
};
