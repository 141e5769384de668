#pragma once
// A host object: the object manager's record of one thing the host shows. Owned by the host; the
// view reads it and writes back only transparency, visibility and wireframe.

#include "VorlatExport.h"

enum KWObejctType : int
{
    KW_OBJECT_UNKNOWN = 0,
    KW_OBJECT_POINT_SET = 1,
    KW_OBJECT_PERIODIC_LATTICE = 2,
    KW_OBJECT_POLYLINE = 3
};

/// 0 points, 1 lines, any other value filled (hence int underneath: any int is a valid model).
enum DisplayModel : int
{
    DISPLAY_POINTS = 0,
    DISPLAY_LINES = 1,
    DISPLAY_FILLED = 2
};

class VORLAT_EXPORT CKWObject
{
public:
    CKWObject(int key, KWObejctType type);
    virtual ~CKWObject();

    virtual int GetVlKey() const;
    virtual KWObejctType GetType();
    virtual unsigned long GetColor() const;
    virtual bool GetVisibility() const;
    virtual void SetVisibility(bool visible);
    virtual bool GetWireframe() const;
    virtual bool GetTransparent() const;
    virtual bool GetIsTempObject() const;
    virtual float GetTransparentDegree() const;
    virtual DisplayModel GetDisplayModel();

    virtual void SetTransparent(bool transparent);
    virtual void SetTransparentDegree(float degree);
    virtual void SetWireframe(bool wireframe);

    // Host-side setters.
    void SetVlKey(int key) { _key = key; }
    /// Red in bits 0-7, green in 8-15, blue in 16-23.
    void SetColor(unsigned long color) { _color = color; }
    void SetIsTempObject(bool temp) { _temp = temp; }
    void SetDisplayModel(DisplayModel model) { _displayModel = model; }

private:
    int _key;
    KWObejctType _type;
    unsigned long _color = 0xFFFFFF;
    bool _visible = true;
    bool _wireframe = false;
    bool _transparent = false;
    bool _temp = false;
    float _transparentDegree = 0.6f;
    DisplayModel _displayModel = DISPLAY_FILLED;
};
