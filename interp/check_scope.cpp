/*
 * Works out, from text and tables alone, what a call of each routine takes and gives and which
 * types the declaration blocks give a name. Headers pass through one reader that fetches its lines
 * by callback, so it does not depend on how the caller stores them. The routine table says which
 * routines exist; script and external ones then have their header text read, while system ones are
 * filled from the parameter table. Parameter names read from headers and declared names are cut by
 * nameKey, so a lookup has to cut its word the same way.
 */
#include "interp/check_scope.h"

#include "interp/interpreter.h"
#include "interp/tokens.h"
#include "interp/type_keywords.h"
#include "platform/limits.h"

namespace kvn {
namespace {

// Parameters and results are of every declared type but TEXT.
ValueType parameterType(int code) { return code == tok::kwText ? ValueType::none : typeOfKeyword(code); }

}  // namespace

// The caller sets `shape.kind` first, because it decides whether a module clause is required.
// Parameters are appended as they are read, so a false return can leave some of them in `shape`.
bool readRoutineHeader(const LineSource& lines, std::int32_t lineCount, RoutineShape& shape, std::int32_t line) {
  BodyReader reader(lines, RoutineLines{"", line, lineCount}, 1);
  std::vector<BodyToken> tokens;
  // A header is short: what it can take is read ahead.
  BodyToken token;
  while (tokens.size() < 4 * limits::nameLength && reader.next(token)) tokens.push_back(token);
  // Index of the first unread token. Past the end the peeks match nothing and `next` gives null,
  // so a header cut short fails at the part it lacks.
  std::size_t at = 0;
  auto peekIs = [&](std::string_view text) { return at < tokens.size() && tokens[at].text == text; };
  auto peekCode = [&]() { return at < tokens.size() ? tokens[at].code : -1; };
  auto next = [&]() -> const BodyToken* { return at < tokens.size() ? &tokens[at++] : nullptr; };
  if (peekCode() == tok::kwExternal) {
    next();
    if (peekCode() == tok::kwPascal || peekCode() == tok::kwCdecl) next();
  }
  const BodyToken* kind = next();
  if (kind == nullptr) return false;
  const bool isFunction = kind->code == tok::kwFunction;
  if (next() == nullptr) return false;  // the name
  if (peekIs("(")) {
    next();
    // The body runs before the test, so `()` fails for want of a name. The comma that continues
    // the loop is consumed at the top of the next pass.
    do {
      if (peekIs(",")) next();
      bool byReference = false;
      // Holds for one parameter: in `(LOCAL A: INTEGER, B: INTEGER)` A is by reference and B by
      // value.
      if (peekCode() == tok::kwLocal) {
        next();
        byReference = true;
      }
      const BodyToken* name = next();
      if (name == nullptr || !name->isWord) return false;
      if (!peekIs(":") || !next()) return false;
      const BodyToken* type = next();
      if (type == nullptr || parameterType(type->code) == ValueType::none) return false;
      shape.parameters.push_back({nameKey(name->word), parameterType(type->code), byReference});
    } while (peekIs(","));
    if (!peekIs(")")) return false;
    next();
  }
  if (isFunction) {
    if (!peekIs(":")) return false;
    next();
    const BodyToken* type = next();
    if (type == nullptr || parameterType(type->code) == ValueType::none) return false;
    shape.result = parameterType(type->code);
  }
  if (peekIs(";")) next();
  if (shape.kind == RoutineKind::external) {
    if (peekCode() != tok::kwModule) return false;
    next();
    if (at >= tokens.size() || !(tokens[at].text.starts_with('"') || tokens[at].text.starts_with('\''))) return false;
    next();
    if (peekIs(";")) next();
  }
  if (peekCode() == tok::kwBegin) next();
  if (at == 0) return false;
  shape.bodyLine = tokens[at - 1].line;
  shape.bodyColumn = tokens[at - 1].end;
  return true;
}

namespace {

bool readHeader(std::span<const std::string> lines, RoutineShape& shape, std::int32_t line) {
  return readRoutineHeader([lines](std::int32_t n) { return std::string_view(lines[static_cast<std::size_t>(n - 1)]); },
                           static_cast<std::int32_t>(lines.size()), shape, line);
}

}  // namespace

std::string nameKey(const std::string& word) { return word.substr(0, limits::nameLength); }

std::map<std::string, RoutineShape> routineShapes(Interpreter& interpreter, std::span<const std::string> lines) {
  std::map<std::string, RoutineShape> shapes;
  for (std::size_t i = 0; i < interpreter.prcTable->size(); ++i) {
    const PrcRecord& record = interpreter.prcTable->at(i);
    RoutineShape shape;
    shape.kind = record.kind;
    shape.name = std::string(record.name.view());
    shape.result = record.resultType;
    if (record.kind == RoutineKind::script || record.kind == RoutineKind::external) {
      shape.headerLine = record.startLine;
      // The range test must come first, since a start line of 0 would index before the span. A
      // routine that fails here still gets an entry, with `known` false.
      shape.known = record.startLine >= 1 && record.startLine <= lines.size() &&
                    readHeader(lines, shape, record.startLine);
    } else if (record.kind == RoutineKind::system) {
      for (int index = 1; index <= record.paramCount; ++index) {
        // A successful find makes the record current, which is what `current()` reads below.
        // Parameter indexes start at 1.
        if (!interpreter.prmTable->findByKey(record.name.view(), static_cast<std::uint8_t>(index))) {
          shape.known = false;
          break;
        }
        const PrmRecord& parameter = interpreter.prmTable->current();
        shape.parameters.push_back({"A", parameter.valueType, parameter.byReference != 0});
      }
    }
    // The key is copied before the shape is moved from, as a pair builds its first member first.
    // If a name occurs twice, the earlier record stays.
    shapes.emplace(shape.name, std::move(shape));
  }
  return shapes;
}

void collectDeclarations(std::span<const BodyToken> tokens, DeclaredTypes* locals, DeclaredTypes& globals) {
  DeclaredTypes* into = nullptr;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const BodyToken& token = tokens[i];
    if (token.code == tok::kwLocal || token.code == tok::kwGlobal) {
      into = token.code == tok::kwGlobal || locals == nullptr ? &globals : locals;
      continue;
    }
    if (token.code == tok::kwEndvar) into = nullptr;
    // Keywords have codes of 0 or more and cannot be declared names. The bound keeps the two
    // tokens looked at next, the colon and the type, inside the span.
    if (into == nullptr || !token.isWord || token.code >= 0 || i + 2 >= tokens.size()) continue;
    if (tokens[i + 1].text != ":") continue;
    const ValueType type = typeOfKeyword(tokens[i + 2].code);
    // Types accumulate: `A: INTEGER` in one block and `A: REAL` in another leave two types for A,
    // while a repeated type counts once.
    if (type != ValueType::none) (*into)[nameKey(token.word)].insert(type);
  }
}

std::vector<BodyToken> readTokens(std::span<const std::string> lines, std::int32_t firstLine, std::int32_t lastLine,
                                  bool upToEnd) {
  std::vector<BodyToken> tokens;
  // The first two tests ensure `lastLine` is positive before it is cast to unsigned.
  if (firstLine < 1 || firstLine > lastLine || static_cast<std::size_t>(lastLine) > lines.size()) return tokens;
  BodyReader reader(lines, RoutineLines{"", firstLine, lastLine});
  BodyToken token;
  while (reader.next(token)) {
    tokens.push_back(token);
    // An end keyword on an earlier line does not stop the scan.
    if (upToEnd && token.code == tok::kwEndproc && token.line == lastLine) break;
  }
  return tokens;
}

}  // namespace kvn
