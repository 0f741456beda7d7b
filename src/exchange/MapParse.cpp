#include "exchange/MapFile.h"
#include "exchange/MapNumbers.h"
#include "exchange/MapTokenizer.h"
#include "platform/CFormat.h"

namespace keldo {

namespace {

// A real as atof reads it: the leading number of the word, 0 when there is none.
double Real(std::string_view word) {
    double v = 0.0;
    return TextScanner(word).Double(v) ? v : 0.0;
}

class MapReader {
public:
    explicit MapReader(std::string_view text) : tok_(text) {}

    MapParseResult Parse() {
        MapParseResult result;
        if (!tok_.NextToken())
            return result; // an empty file adds nothing
        if (!tok_.Is("{")) {
            result.ok = false;
            result.message = "Problem Parsing file";
            return result;
        }
        ReadWorld(result.map.world);
        while (tok_.NextToken())
            if (tok_.Is("{"))
                ReadEntity(result.map.entities.emplace_back());
        return result;
    }

private:
    // The world's keys and values, read word by word: quoted words make the pairs, anything
    // else between them is skipped.
    void ReadWorld(MapEntity& world) {
        std::string key;
        bool haveKey = false;
        while (tok_.NextToken()) {
            if (tok_.Is("}"))
                return;
            if (tok_.Is("{")) {
                ReadBrush(world.brushes.emplace_back());
            } else if (tok_.quoted()) {
                std::string_view t = tok_.token().substr(1);
                if (!t.empty() && t.back() == '"')
                    t.remove_suffix(1);
                if (haveKey) {
                    world.pairs.emplace_back(key, std::string(t));
                    haveKey = false;
                } else {
                    key = std::string(t);
                    haveKey = true;
                }
            }
        }
    }

    void ReadEntity(MapEntity& entity) {
        std::string text;
        bool haveKey = false;
        for (;;) {
            if (tok_.NextString(text)) {
                if (haveKey)
                    entity.pairs.back().second = std::move(text);
                else
                    entity.pairs.emplace_back(std::move(text), std::string());
                haveKey = !haveKey;
                continue;
            }
            if (tok_.stop() != '{')
                return; // "}" or the end of the text
            ReadBrush(entity.brushes.emplace_back());
        }
    }

    // A point starts with "(" as its own word; anything else leaves the point as it was and
    // the words that follow are read out of step, as the format's simple reader does.
    void ReadPoint(Vector3& p) {
        if (!tok_.Is("("))
            return;
        double q[3] = {0, 0, 0};
        for (double& c : q) {
            tok_.NextToken();
            c = Real(tok_.token());
        }
        tok_.NextToken();       // the closing ")"
        p = {q[0], q[2], q[1]}; // Quake's z is the editor's y
    }

    // The next word as a number; the end of the text leaves the value as it was.
    bool Next() { return tok_.NextToken(); }

    void ReadBrush(MapBrush& brush) {
        if (!tok_.NextToken())
            return;
        while (!tok_.Is("}")) {
            MapFace face;
            ReadPoint(p_[0]);
            if (!Next())
                return;
            ReadPoint(p_[1]);
            if (!Next())
                return;
            ReadPoint(p_[2]);
            if (!Next())
                return; // the file ends before the texture name: the face is incomplete
            face.points[0] = p_[0];
            face.points[1] = p_[1];
            face.points[2] = p_[2];
            face.texture = std::string(tok_.token());
            if (Next()) {
                if (tok_.Is("["))
                    ReadValveAlignment(face);
                else
                    ReadQuakeAlignment(face);
            }
            brush.faces.push_back(std::move(face));
            if (!tok_.NextToken())
                return;
        }
    }

    // "xoff yoff rotation xscale yscale"; the current word is the x offset.
    void ReadQuakeAlignment(MapFace& face) {
        FaceTexture& t = face.alignment;
        t.xOffset = Real(tok_.token());
        if (Next())
            t.yOffset = Real(tok_.token());
        ReadRotationAndScales(t);
    }

    // "[ ux uy uz uoff ] [ vx vy vz voff ] rotation xscale yscale"; the current word is "[".
    // An axis that is not complete leaves the face in the standard form.
    void ReadValveAlignment(MapFace& face) {
        double axes[2][4] = {{0, 0, 0, 0}, {0, 0, 0, 0}};
        for (int a = 0; a < 2; ++a) {
            if (a == 1 && !(Next() && tok_.Is("[")))
                return;
            for (double& c : axes[a]) {
                if (!Next())
                    return;
                c = Real(tok_.token());
            }
            if (!(Next() && tok_.Is("]")))
                return;
        }
        FaceTexture& t = face.alignment;
        t.form = TextureForm::Valve220;
        t.uAxis = {axes[0][0], axes[0][2], axes[0][1]}; // Quake's z is the editor's y
        t.vAxis = {axes[1][0], axes[1][2], axes[1][1]};
        t.xOffset = axes[0][3];
        t.yOffset = axes[1][3];
        ReadRotationAndScales(t);
    }

    // "rotation xscale yscale", the words after the current one; both forms end so. A scale
    // of 0 (or none that reads) is 1, as the compiler takes it.
    void ReadRotationAndScales(FaceTexture& t) {
        auto scale = [](double s) { return s == 0.0 ? 1.0 : s; };
        if (Next())
            t.rotation = Real(tok_.token());
        if (Next())
            t.xScale = scale(Real(tok_.token()));
        if (Next())
            t.yScale = scale(Real(tok_.token()));
    }

    MapTokenizer tok_;
    Vector3 p_[3]; // points keep their values from face to face
};

} // namespace

MapParseResult ParseMapText(std::string_view text) {
    return MapReader(text).Parse();
}

} // namespace keldo
