// SPDX-License-Identifier: GPL-2.0-or-later
#include "support/QuakeMapReader.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace keldo::test {

namespace {

// Parses the text of a Quake map into entities, brushes and faces, and works out the geometry and
// texture mapping they describe. ReadQuakeMap takes the text word by word and hands each nested
// brace to ReadBrush; text that breaks the expected form throws std::runtime_error. The geometry
// starts from FacePlane, whose normals are taken to point out of the brush, so inside means a dot
// product of at most d. FacePolygons cuts each face out with the other planes, and SolidProblem
// judges the brush by both.
class Words {
public:
    explicit Words(std::string_view t) : t_(t) {}

    // The next word: a quoted text (quotes kept off), a brace or bracket or parenthesis, or a
    // run of other characters; comments from "//" to the line end are skipped.
    bool Next(std::string& word, bool& quoted) {
        for (;;) {
            while (i_ < t_.size() && std::isspace(static_cast<unsigned char>(t_[i_]))) {
                // Adds 1 for a newline. The comment loop below stops in front of its newline, so
                // that one is counted here too.
                line_ += t_[i_] == '\n';
                ++i_;
            }
            // Looked for only where a word would begin, so two slashes inside a run of characters
            // remain part of it.
            if (i_ + 1 < t_.size() && t_[i_] == '/' && t_[i_ + 1] == '/') {
                while (i_ < t_.size() && t_[i_] != '\n')
                    ++i_;
                continue;
            }
            break;
        }
        if (i_ >= t_.size())
            return false;
        // Lets the caller tell a quoted brace, which is plain text, from one that opens or closes
        // a block.
        quoted = t_[i_] == '"';
        if (quoted) {
            const size_t end = t_.find('"', i_ + 1);
            if (end == std::string_view::npos)
                throw std::runtime_error("unclosed quote");
            word = std::string(t_.substr(i_ + 1, end - i_ - 1));
            i_ = end + 1;
            return true;
        }
        // Only white space ends a run, so a parenthesis has to stand apart from the number next to
        // it to be a word of its own.
        const size_t start = i_;
        while (i_ < t_.size() && !std::isspace(static_cast<unsigned char>(t_[i_])))
            ++i_;
        word = std::string(t_.substr(start, i_ - start));
        return true;
    }
    std::string Need() {
        std::string w;
        bool q;
        if (!Next(w, q))
            throw std::runtime_error("the text ends too early");
        return w;
    }
    double Number() { return NumberOf(Need()); }
    static double NumberOf(const std::string& w) {
        double v = 0;
        // from_chars ignores the locale, so the decimal point is a point on every machine.
        const auto r = std::from_chars(w.data(), w.data() + w.size(), v);
        if (r.ec != std::errc())
            throw std::runtime_error("not a number: " + w);
        return v;
    }
    void Expect(const char* what) {
        if (Need() != what)
            throw std::runtime_error(std::string("expected ") + what);
    }
    int line() const { return line_ + 1; }

private:
    std::string_view t_;
    size_t i_ = 0;
    int line_ = 0;
};

QVec Sub(const QVec& a, const QVec& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}

// The order of the arguments matters: swapping them turns the result round, and FacePlane relies
// on its direction.
QVec Cross(const QVec& a, const QVec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

QVec Scaled(const QVec& a, double s) {
    return {a[0] * s, a[1] * s, a[2] * s};
}

QVec Add(const QVec& a, const QVec& b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}

// The opening brace has been read by the caller; the closing one is consumed here.
QBrush ReadBrush(Words& w) {
    QBrush brush;
    for (;;) {
        std::string word = w.Need();
        if (word == "}")
            return brush;
        QFace f;
        f.line = w.line();
        for (int i = 0; i < 3; ++i) {
            // The first parenthesis was already read in the search for the closing brace.
            if (i > 0)
                word = w.Need();
            if (word != "(")
                throw std::runtime_error("expected (");
            for (double& c : f.p[i])
                c = w.Number();
            w.Expect(")");
        }
        f.texture = w.Need();
        std::string next = w.Need();
        // The word after the texture's name decides the form. A bracket starts the two axes of
        // Valve 220, each of three numbers and an offset; otherwise the word is already the x
        // offset, which is why it is converted and not read anew.
        if (next == "[") {
            f.valve = true;
            for (double& c : f.u)
                c = w.Number();
            f.uOffset = w.Number();
            w.Expect("]");
            w.Expect("[");
            for (double& c : f.v)
                c = w.Number();
            f.vOffset = w.Number();
            w.Expect("]");
        } else {
            f.xOffset = Words::NumberOf(next);
            f.yOffset = w.Number();
        }
        // Both forms end with the same three numbers.
        f.rotation = w.Number();
        f.xScale = w.Number();
        f.yScale = w.Number();
        brush.faces.push_back(f);
    }
}

} // namespace

std::vector<QEntity> ReadQuakeMap(std::string_view text) {
    Words w(text);
    std::vector<QEntity> entities;
    std::string word;
    bool quoted = false;
    while (w.Next(word, quoted)) {
        if (word != "{" || quoted)
            throw std::runtime_error("expected {");
        // The reference holds because nothing is added to entities until the inner loop is done
        // with this one.
        QEntity& e = entities.emplace_back();
        for (;;) {
            if (!w.Next(word, quoted))
                throw std::runtime_error("an entity without its }");
            if (!quoted && word == "}")
                break;
            if (!quoted && word == "{") {
                e.brushes.push_back(ReadBrush(w));
                continue;
            }
            std::string value;
            bool valueQuoted = false;
            // The value is read only if the key was quoted, and it has to be quoted as well.
            if (!quoted || !w.Next(value, valueQuoted) || !valueQuoted)
                throw std::runtime_error("expected a quoted pair");
            e.pairs.emplace_back(word, value);
        }
    }
    return entities;
}

QPlane FacePlane(const QFace& f) {
    // The points (1, 0, 0), (0, 0, 0), (0, 1, 0) give the normal (0, 0, 1): seen from the side it
    // points to, they run clockwise.
    QVec n = Cross(Sub(f.p[0], f.p[1]), Sub(f.p[2], f.p[1]));
    const double length = std::sqrt(QDot(n, n));
    QPlane plane;
    // Three points on one line have no normal and would make the division below meaningless.
    // Callers look for a normal of length zero.
    if (length == 0)
        return plane;
    plane.n = Scaled(n, 1 / length);
    plane.d = QDot(f.p[1], plane.n);
    return plane;
}

std::vector<std::vector<QVec>> FacePolygons(const QBrush& brush) {
    std::vector<QPlane> planes;
    QVec centre{0, 0, 0};
    for (const QFace& f : brush.faces) {
        planes.push_back(FacePlane(f));
        // Sums up to the mean of all the points; with six faces each of the 18 counts 1/18.
        for (const QVec& p : f.p)
            centre = Add(centre, Scaled(p, 1.0 / (3.0 * static_cast<double>(brush.faces.size()))));
    }
    // Entry i belongs to face i and stays empty if nothing of that face is left.
    std::vector<std::vector<QVec>> polygons(planes.size());
    for (size_t i = 0; i < planes.size(); ++i) {
        const QPlane& p = planes[i];
        if (QDot(p.n, p.n) == 0)
            continue;
        // A large square of the plane around the point nearest the brush's centre.
        const QVec at = Sub(centre, Scaled(p.n, QDot(p.n, centre) - p.d));
        // The starting direction must not be parallel to the normal, or nothing would remain after
        // the next line. So z serves unless the normal is close to it, and then x does.
        QVec up = std::fabs(p.n[2]) < 0.9 ? QVec{0, 0, 1} : QVec{1, 0, 0};
        // Takes off the part along the normal, which lays the vector into the plane before it is
        // stretched to 100000 units.
        up = Sub(up, Scaled(p.n, QDot(up, p.n)));
        up = Scaled(up, 1e5 / std::sqrt(QDot(up, up)));
        const QVec right = Cross(up, Scaled(p.n, 1.0));
        std::vector<QVec> poly = {Add(Sub(at, right), up), Add(Add(at, right), up), Sub(Add(at, right), up),
                                  Sub(Sub(at, right), up)};
        for (size_t j = 0; j < planes.size() && !poly.empty(); ++j) {
            if (j == i || QDot(planes[j].n, planes[j].n) == 0)
                continue;
            const QPlane& c = planes[j];
            const bool same = QDot(c.n, p.n) > 1 - 1e-9 && std::fabs(c.d - p.d) < 1e-3;
            if (same) {
                if (j < i)
                    poly.clear(); // a repeated plane: the first one is the face
                continue;
            }
            // Clips the polygon to the inner side of plane c, edge by edge.
            std::vector<QVec> kept;
            for (size_t k = 0; k < poly.size(); ++k) {
                const QVec& a = poly[k];
                const QVec& b = poly[(k + 1) % poly.size()];
                const double da = QDot(c.n, a) - c.d, db = QDot(c.n, b) - c.d;
                if (da <= 0)
                    kept.push_back(a);
                // Strict on both sides: a corner exactly on the plane has been kept above and must
                // not come in again as a crossing. With da = -1 and db = 3 the cut lies at -1 /
                // -4, a quarter of the way from a to b.
                if ((da < 0 && db > 0) || (da > 0 && db < 0))
                    kept.push_back(Add(a, Scaled(Sub(b, a), da / (da - db))));
            }
            poly = kept;
        }
        double area = 0;
        // Adds up the triangles that fan out from corner 0. Writing k + 1 on the left avoids an
        // unsigned wrap when the polygon is empty.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            const QVec c = Cross(Sub(poly[k], poly[0]), Sub(poly[k + 1], poly[0]));
            area += 0.5 * std::sqrt(QDot(c, c));
        }
        // Drops the slivers that rounding leaves where a plane only touches the brush.
        if (area > 1e-3)
            polygons[i] = poly;
    }
    return polygons;
}

// Returns the first problem found, or an empty string if there is none.
std::string SolidProblem(const QBrush& brush) {
    if (brush.faces.size() > 32)
        return "more than 32 faces";
    std::vector<QPlane> planes;
    for (const QFace& f : brush.faces) {
        const QPlane p = FacePlane(f);
        if (QDot(p.n, p.n) == 0)
            return "a face without a plane";
        // Compares with the earlier planes only, so each pair is looked at once.
        for (const QPlane& q : planes) {
            const double dot = QDot(p.n, q.n);
            if (dot > 1 - 1e-6 && std::fabs(p.d - q.d) < 1e-3)
                return "a plane twice";
            // One plane seen from both sides has opposite normals and opposite distances: 16 along
            // z and -16 along minus z add up to 0.
            if (dot < -(1 - 1e-6) && std::fabs(p.d + q.d) < 1e-3)
                return "two faces in one plane facing each other";
        }
        planes.push_back(p);
    }
    int bounding = 0;
    for (const std::vector<QVec>& poly : FacePolygons(brush)) {
        // A face that the others cut away entirely does not count as bounding.
        bounding += poly.empty() ? 0 : 1;
        // The squares the faces are cut from reach 100000 units out; an open side keeps that.
        for (const QVec& v : poly)
            for (double c : v)
                if (std::fabs(c) > 50000)
                    return "open on a side";
    }
    // A tetrahedron, with four faces, is the smallest solid flat faces can enclose.
    if (bounding < 4)
        return "fewer than four faces bound it";
    return {};
}

CompilerTexinfo FaceTexinfo(const QFace& f) {
    if (f.valve)
        return Valve220Texinfo(f.u, f.uOffset, f.v, f.vOffset, f.xScale, f.yScale);
    // The standard form stores no axes; they follow from the face's normal, so only this branch
    // needs the plane.
    return QuakeEdTexinfo(FacePlane(f).n, f.xOffset, f.yOffset, f.rotation, f.xScale, f.yScale);
}

} // namespace keldo::test
