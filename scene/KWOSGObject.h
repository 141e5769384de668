#pragma once
// CKWOSGObject: the scene representation of one host object.
//
// A Geode that carries a plain pointer to its host object (owned by the host), copies of the host
// object's display attributes, an OSG key of its own and plain pointers to the switch and matrix
// transform that hang it into a layer. Created and recorded by the object table, which holds one
// counted reference; the wrapper transform holds the other. The selection list and the hover
// selector hold plain pointers and must drop them before the table releases the object.
//
// Abstract: a subclass builds the drawing for one kind of host object (COSGPeriodicLattice).
//
// With OpenSceneGraph 3.6 a Geode is a Group, and subclasses hang a Switch below it; the
// intersection visitor treats every child of a Geode as a drawable and would crash on that
// Switch, so scene objects accept visitors as groups (accept below).

#include <osg/Geode>
#include <osg/MatrixTransform>
#include <osg/NodeVisitor>
#include <osg/Switch>
#include <osg/Vec4f>

#include "GrafelTypes.h"

class CKWObject;

class CKWOSGObject : public osg::Geode
{
public:
    CKWOSGObject();
    explicit CKWOSGObject(CKWObject* object);

    /// Visited as a group, so visitors descend into the layers below instead of treating the
    /// children as drawables.
    virtual void accept(osg::NodeVisitor& nv) override;

    /// Builds the drawing below this node; returns this node, or null when it cannot build.
    virtual osg::Node* Build() = 0;
    /// Dispatches one update type to the handlers below; always 0.
    virtual int Update(EOSGUpdateType type);
    /// Refreshes the copied attributes from the host object; -1 for a null object, else 0.
    virtual int UpdateFromObject(CKWObject* object);
    virtual void DeleteTempObject() {}
    virtual bool Validate(void* first, void* second) { return true; }
    virtual void HighlightDynamic() {}
    virtual void UnhighlightDynamic() {}
    virtual void ResetTransform();
    virtual void UpdateColor();
    virtual void UpdatePolygonMode();
    virtual void UpdateIsopleth() {}
    virtual void UpdateVisibility();
    virtual void UpdateVertexColor() {}
    virtual void UpdateWellStyle() {}
    virtual void UpdateFault() {}

    CKWObject* GetKWObject() const { return _object; }
    int GetOsgKey() const { return _osgKey; }
    int GetWrapFlag() const { return _wrapFlag; }
    int GetObjectType() const { return _objectType; }
    osg::Switch* GetSwitch() const { return _switch; }
    void SetSwitch(osg::Switch* wrapper) { _switch = wrapper; }
    osg::MatrixTransform* GetTransform() const { return _transform; }
    void SetTransform(osg::MatrixTransform* transform) { _transform = transform; }
    osg::Group* GetParentLayer() const { return _parentLayer; }
    void SetParentLayer(osg::Group* layer) { _parentLayer = layer; }
    bool IsHighlighted() const { return _highlighted; }
    void SetHighlighted(bool on) { _highlighted = on; }
    const osg::Vec4f& GetColor() const { return _color; }
    const osg::Vec4f& GetHighlightColor() const { return _highlightColor; }
    void SetHighlightColor(const osg::Vec4& color) { _highlightColor = color; }
    float GetAlpha() const { return _color.a(); }
    bool IsTransparent() const { return _transparent; }
    float GetTransparentDegree() const { return _transparentDegree; }
    bool IsVisible() const { return _visible; }
    bool IsWireframe() const { return _wireframe; }
    int GetDisplayModel() const { return _displayModel; }

    void SetTransparent(bool on);
    void SetTransparentDegree(float degree);
    void SetVisibility(bool visible);
    void SetWireframe(bool on);
    void Highlight(const osg::Vec4& color);
    void Unhighlight();

    /// The process-wide key counter: returns the next key (from 10000) and advances it. Safe to
    /// call from several threads.
    static int NextOsgKey();

protected:
    virtual ~CKWOSGObject();

    CKWObject* _object = nullptr;
    osg::Group* _parentLayer = nullptr;
    osg::Switch* _switch = nullptr;
    osg::MatrixTransform* _transform = nullptr;
    int _osgKey = -1;
    int _wrapFlag = 1;
    int _objectType = -1;
    osg::Vec4f _color{1.0f, 1.0f, 1.0f, 1.0f};
    osg::Vec4f _savedColor{0.0f, 0.0f, 0.0f, 0.0f};
    osg::Vec4f _highlightColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool _highlighted = false;
    bool _visible = true;
    bool _wireframe = false;
    bool _transparent = false;
    float _transparentDegree = 0.6f;
    int _displayModel = 2;
};

/// The nearest scene object on a node path, searching from its end; null when there is none.
/// Intersections in OpenSceneGraph 3.6 may end their paths at a drawable below the scene object.
CKWOSGObject* FindNearestOSGObject(const osg::NodePath& path);
