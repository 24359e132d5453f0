#include "platform/win32/GdiCanvas.h"

#include <new>

#include "platform/ClassicDrawing.h"
#include "platform/win32/Text.h"

namespace vg::win32 {

COLORREF ResolveColour(TColor colour) {
    if (IsSystemColour(colour)) {
        return GetSysColor(SystemColourIndex(colour));
    }
    return static_cast<COLORREF>(colour) & 0x00FFFFFF;
}

GdiCanvas::GdiCanvas(HDC dc) {
    SetHandle(dc);
}

GdiCanvas::~GdiCanvas() {
    SetHandle(nullptr);
    if (font_ != nullptr) {
        DeleteObject(font_);
    }
}

void GdiCanvas::SetHandle(HDC dc) {
    if (dc_ != nullptr) {
        Deselect();
    }
    dc_ = dc;
    if (dc_ != nullptr) {
        // Remember what the context held, so that handing it back leaves it as it was
        // and none of our objects is still selected when we delete it.
        originalPen_ = SelectObject(dc_, GetStockObject(DC_PEN));
        originalBrush_ = SelectObject(dc_, GetStockObject(DC_BRUSH));
        originalFont_ = GetCurrentObject(dc_, OBJ_FONT);
        SetROP2(dc_, R2_COPYPEN);
        fontDirty_ = true;
    }
}

void GdiCanvas::Deselect() {
    SelectObject(dc_, originalPen_);
    SelectObject(dc_, originalBrush_);
    SelectObject(dc_, originalFont_);
}

void GdiCanvas::SetBrushColor(TColor colour) {
    brushColour_ = colour;
}

class GdiCanvas::Device {
  public:
    explicit Device(HDC dc) : dc_(dc) {}
    void SetPenColor(TColor colour) { SetDCPenColor(dc_, ResolveColour(colour)); }
    void SetBrushColor(TColor colour) { SetDCBrushColor(dc_, ResolveColour(colour)); }
    void Rectangle(int x1, int y1, int x2, int y2) { ::Rectangle(dc_, x1, y1, x2, y2); }
    void MoveTo(int x, int y) { MoveToEx(dc_, x, y, nullptr); }
    void LineTo(int x, int y) { ::LineTo(dc_, x, y); }
    void SetPixel(int x, int y, TColor colour) { SetPixelV(dc_, x, y, ResolveColour(colour)); }

  private:
    HDC dc_;
};

void GdiCanvas::DrawClosedCell(const TRect& box, int wall, TColor wallColour,
                               TColor fieldColour) {
    Device device(dc_);
    classic::ClosedCell(device, box, wall, wallColour, fieldColour);
}

void GdiCanvas::DrawOpenedWall(const TRect& box, TLineRun run, TColor colour) {
    Device device(dc_);
    classic::OpenedWall(device, box, run, colour);
}

void GdiCanvas::DrawInterior(const TRect& box, TColor colour) {
    Device device(dc_);
    classic::Interior(device, box, colour);
}

void GdiCanvas::SelectFont() {
    if (!fontDirty_) {
        return;
    }
    LOGFONTW lf{};
    // Points to pixels through the context's vertical resolution; negative asks
    // for the character height, as a point size means.
    lf.lfHeight = -MulDiv(fontSpec_.Size, GetDeviceCaps(dc_, LOGPIXELSY), 72);
    lf.lfWeight = fontSpec_.Bold ? FW_BOLD : FW_NORMAL;
    lf.lfCharSet = DEFAULT_CHARSET;
    lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
    lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    lf.lfQuality = DEFAULT_QUALITY;
    lf.lfPitchAndFamily = DEFAULT_PITCH | FF_DONTCARE;
    const std::wstring face = Utf8ToWide(fontSpec_.Name);
    lstrcpynW(lf.lfFaceName, face.c_str(), LF_FACESIZE);
    HFONT font = CreateFontIndirectW(&lf);
    if (font != nullptr) {
        SelectObject(dc_, font);
        if (font_ != nullptr) {
            DeleteObject(font_);
        }
        font_ = font;
    }
    fontDirty_ = false;
}

void GdiCanvas::SetPixel(int x, int y, TColor colour) {
    SetPixelV(dc_, x, y, ResolveColour(colour));
}

void GdiCanvas::FillRect(const TRect& rect) {
    const RECT r{rect.Left, rect.Top, rect.Right, rect.Bottom};
    SetDCBrushColor(dc_, ResolveColour(brushColour_));
    ::FillRect(dc_, &r, static_cast<HBRUSH>(GetStockObject(DC_BRUSH)));
}

void GdiCanvas::CopyRect(const TRect& dest, Canvas& source, const TRect& sourceRect) {
    auto* gdi = dynamic_cast<GdiCanvas*>(&source);
    if (gdi == nullptr || gdi->dc_ == nullptr) {
        return;
    }
    const int width = dest.Right - dest.Left;
    const int height = dest.Bottom - dest.Top;
    const int sourceWidth = sourceRect.Right - sourceRect.Left;
    const int sourceHeight = sourceRect.Bottom - sourceRect.Top;
    // Equal sizes only, as the canvas contract says and the raster canvas does.
    if (width != sourceWidth || height != sourceHeight) {
        return;
    }
    BitBlt(dc_, dest.Left, dest.Top, width, height, gdi->dc_, sourceRect.Left, sourceRect.Top,
           SRCCOPY);
}

void GdiCanvas::SetFont(const TFontSpec& font) {
    fontSpec_ = font;
    fontDirty_ = true;
}

int GdiCanvas::TextWidth(const std::string& text) {
    SelectFont();
    const std::wstring wide = Utf8ToWide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cx;
}

int GdiCanvas::TextHeight(const std::string& text) {
    SelectFont();
    const std::wstring wide = Utf8ToWide(text);
    SIZE size{};
    GetTextExtentPoint32W(dc_, wide.c_str(), static_cast<int>(wide.size()), &size);
    return size.cy;
}

void GdiCanvas::TextOutAt(int x, int y, const std::string& text) {
    SelectFont();
    SetTextColor(dc_, ResolveColour(fontSpec_.Color));
    const std::wstring wide = Utf8ToWide(text);
    TextOutW(dc_, x, y, wide.c_str(), static_cast<int>(wide.size()));
}

bool GdiCanvas::SetTransparentText(bool transparent) {
    const int previous = SetBkMode(dc_, transparent ? TRANSPARENT : OPAQUE);
    return previous == TRANSPARENT;
}

TBitmap::TBitmap(int width, int height) : width_(width), height_(height) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    // A DIB section cannot be empty; a 0 x 0 request gets one pixel nobody sees.
    info.bmiHeader.biWidth = width > 0 ? width : 1;
    info.bmiHeader.biHeight = -(height > 0 ? height : 1);  // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    dc_ = CreateCompatibleDC(nullptr);
    void* bits = nullptr;
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (dc_ == nullptr || bitmap_ == nullptr) {
        if (bitmap_ != nullptr) {
            DeleteObject(bitmap_);
        }
        if (dc_ != nullptr) {
            DeleteDC(dc_);
        }
        throw std::bad_alloc();
    }
    originalBitmap_ = SelectObject(dc_, bitmap_);
    canvas_.SetHandle(dc_);
}

TBitmap::~TBitmap() {
    canvas_.SetHandle(nullptr);
    SelectObject(dc_, originalBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

}  // namespace vg::win32
