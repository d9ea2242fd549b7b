#!/usr/bin/env python3
"""Writes the award application forms (DXCC, QRP, Millennium, WAS, WAC) the
award windows fill: one Letter page each, with text fields and check boxes of
the names the applications use. A name with a dot ("chkMix.0") is a kid of a
parent field ("chkMix"). The build writes them next to the program (Award/);
a start copies the ones the data folder lacks. The tests' copies in
main/mainwindow/links/tests/data were made by this script."""
import os
import sys

FORMS = {
    "DXCCApplication.pdf": (
        ["MyCall", "MyLastName", "MyFirstName", "CertificateName", "Adress1", "Address2",
         "CityState", "Email", "Date", "30MNew", "30MEndorse", "30M5BandEndorse"],
        ["chkMix.%d" % i for i in range(16)] + ["MixA.%d" % i for i in range(15)] +
        ["30Chk", "30End", "MixC", "30End5", "MixD2", "MixD3", "MixD4"]),
    "DXCCQRPApp.pdf": (
        ["MyCall", "LastName", "FirstName", "CertificateName", "Street", "CityStateZip", "Date"],
        []),
    "DXCCMillApp.pdf": (
        ["MyCall", "LastName", "FirstName", "FullName", "Street", "CityStateZip", "Date"], []),
    "WASApplication.pdf": (
        ["CertificateName", "Address1", "City", "State", "ZIP"],
        ["InitalApplication", "Endorsement"] + ["A%d" % i for i in range(1, 11)] +
        ["B%d" % i for i in range(1, 7)] + ["D%d" % i for i in range(1, 9)]),
    "WACApplication.pdf": (
        ["MyName", "MyCall", "MyEmail", "Adress1", "City", "State", "ZIP", "Today"], []),
}


def pdf_string(text):
    return "(" + text.replace("\\", "\\\\").replace("(", "\\(").replace(")", "\\)") + ")"


def make(texts, boxes):
    objects = []

    def add(body):
        objects.append(body)
        return len(objects)

    def stream(content, extra=""):
        return "<< /Length %d %s>>\nstream\n%s\nendstream" % (len(content) + 1, extra, content)

    catalog = add(None)
    pages = add(None)
    page = add(None)
    helv = add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>")
    zadb = add("<< /Type /Font /Subtype /Type1 /BaseFont /ZapfDingbats >>")
    yes = add(stream("q 0 g BT /ZaDb 10 Tf 2 3 Td (4) Tj ET Q",
                     "/Type /XObject /Subtype /Form /BBox [0 0 14 14] "
                     "/Resources << /Font << /ZaDb %d 0 R >> >> " % zadb))
    off = add(stream("", "/Type /XObject /Subtype /Form /BBox [0 0 14 14] "))
    contents = add(stream("BT /F1 14 Tf 72 740 Td (Award application) Tj ET"))
    fields, annots, parents = [], [], {}
    y = 700
    column = 0

    def place(height):
        nonlocal y, column
        rect = (72 + column * 260, y, 72 + column * 260 + (200 if height > 14 else 14),
                y + height)
        y -= height + 6
        if y < 60:
            y, column = 700, column + 1
        return "[%d %d %d %d]" % rect

    def attach(name, body):
        if "." in name:
            parent, kid = name.split(".", 1)
            if parent not in parents:
                parents[parent] = (add(None), [])
                fields.append(parents[parent][0])
            ref = add(body.replace("/T ()", "/T %s /Parent %d 0 R" % (pdf_string(kid),
                                                                         parents[parent][0])))
            parents[parent][1].append(ref)
        else:
            ref = add(body.replace("/T ()", "/T %s" % pdf_string(name)))
            fields.append(ref)
        annots.append(ref)

    for name in texts:
        attach(name, "<< /Type /Annot /Subtype /Widget /FT /Tx /T () /Rect %s /F 4 /P %d 0 R "
                     "/DA (/Helv 10 Tf 0 g) >>" % (place(16), page))
    for name in boxes:
        attach(name, "<< /Type /Annot /Subtype /Widget /FT /Btn /T () /Rect %s /F 4 /P %d 0 R "
                     "/V /Off /AS /Off /MK << /CA (4) >> /DA (/ZaDb 0 Tf 0 g) "
                     "/AP << /N << /Yes %d 0 R /Off %d 0 R >> >> >>"
                     % (place(14), page, yes, off))
    for parent, (ref, kids) in parents.items():
        objects[ref - 1] = "<< /FT /Btn /T %s /Kids [%s] >>" % (
            pdf_string(parent), " ".join("%d 0 R" % k for k in kids))
    objects[catalog - 1] = (
        "<< /Type /Catalog /Pages %d 0 R /AcroForm << /Fields [%s] /DA (/Helv 0 Tf 0 g) "
        "/DR << /Font << /Helv %d 0 R /ZaDb %d 0 R >> >> >> >>"
        % (pages, " ".join("%d 0 R" % f for f in fields), helv, zadb))
    objects[pages - 1] = "<< /Type /Pages /Kids [%d 0 R] /Count 1 >>" % page
    objects[page - 1] = (
        "<< /Type /Page /Parent %d 0 R /MediaBox [0 0 612 792] /Contents %d 0 R "
        "/Resources << /Font << /F1 %d 0 R >> >> /Annots [%s] >>"
        % (pages, contents, helv, " ".join("%d 0 R" % a for a in annots)))
    out = "%PDF-1.7\n"
    offsets = []
    for number, body in enumerate(objects, 1):
        offsets.append(len(out.encode("latin-1")))
        out += "%d 0 obj\n%s\nendobj\n" % (number, body)
    xref = len(out.encode("latin-1"))
    out += "xref\n0 %d\n0000000000 65535 f \n" % (len(objects) + 1)
    out += "".join("%010d 00000 n \n" % o for o in offsets)
    out += "trailer\n<< /Size %d /Root %d 0 R >>\nstartxref\n%d\n%%%%EOF\n" % (
        len(objects) + 1, catalog, xref)
    return out.encode("latin-1")


if __name__ == "__main__":
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, (texts, boxes) in FORMS.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(make(texts, boxes))
