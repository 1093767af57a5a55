/*
 * Reads a scene description by recursive descent with one token of lookahead and returns the tree
 * of objects, settings and list items. Between steps token_ is the next unread token: a reading
 * method starts on the first token of its construct and leaves token_ on the one after it. where_
 * names the place being read, so methods extend it before they descend and put it back afterwards.
 * The first error throws, so a half-read document is not returned.
 */
#include "scene/scene_parser.h"

#include "scene/scene_load_error.h"
#include "scene/scene_tokenizer.h"

namespace scene {
namespace {

using platform::TPropertyValue;

// Objects are read by recursion, one frame per level; a description nests a few levels
// deep, and this keeps a hostile one far from the end of the stack.
constexpr int kDeepestObject = 64;

// Words that shape the text and so cannot stand for a name or a value.
bool IsKeyword(const TToken& token) {
  return token.IsWord("object") || token.IsWord("end");
}

// A string keeps its quotes in a message, so it can be told from a name of the same spelling.
std::string Describe(const TToken& token) {
  switch (token.kind) {
    case TToken::kEnd:
      return "the end of the file";
    case TToken::kString:
      return "'" + token.text + "'";
    default:
      return token.text;
  }
}

class TParser {
 public:
  // The first token is read at once, so the constructor itself can throw on malformed text.
  TParser(std::string_view text, std::string_view fileName)
      : tokenizer_(text), fileName_(fileName) {
    Advance();
  }

  TSceneDocument Document() {
    TSceneDocument document;
    while (token_.kind != TToken::kEnd) {
      if (!token_.IsWord("object")) {
        Fail(token_.line, "", "expected 'object', found " + Describe(token_));
      }
      document.objects.push_back(Object());
    }
    return document;
  }

 private:
  [[noreturn]] void Fail(int line, const std::string& where, const std::string& what) const {
    throw SceneLoadError(std::string(fileName_), line, where, what);
  }

  // Moves to the next token; a malformed one is reported where it stands.
  void Advance() {
    token_ = tokenizer_.Next();
    // Since one token is read ahead, a bad character just after a value is reported with its own
    // line but under that value's setting.
    if (token_.kind == TToken::kError) Fail(token_.line, where_, token_.text);
  }

  // A dotted path arrives as a single identifier token, so IsPlainName is what refuses "A.B" here.
  // Keywords are refused as well: in "object end" the second word is not taken as a name.
  std::string PlainName(const std::string& what) {
    if (token_.kind != TToken::kIdentifier || !IsPlainName(token_.text) || IsKeyword(token_)) {
      Fail(token_.line, where_, "expected " + what + ", found " + Describe(token_));
    }
    std::string name = token_.text;
    Advance();
    return name;
  }

  void ExpectSymbol(char symbol, const std::string& why) {
    if (!token_.IsSymbol(symbol)) Fail(token_.line, where_, why + ", found " + Describe(token_));
    Advance();
  }

  TObjectNode Object() {
    TObjectNode node;
    node.line = token_.line;
    // Restored at the end, so that after a nested object errors name the enclosing one again.
    const std::string outer = where_;
    Advance();  // 'object'
    node.name = PlainName("a component name after 'object'");
    where_ = node.name;
    // depth_ counts the objects already open around this one: it is 0 for an outermost object and
    // 63 for the 64th level, which still passes, while the 65th level fails before it can recurse
    // further.
    if (depth_ == kDeepestObject) {
      Fail(node.line, node.name,
           "objects are nested more than " + std::to_string(kDeepestObject) + " deep");
    }
    ++depth_;
    ExpectSymbol(':', "expected ':' and a class name after " + node.name);
    node.className = PlainName("a class name");
    while (true) {
      // Reported at the object's first line, because the last line of the file would not show
      // which object was left open.
      if (token_.kind == TToken::kEnd) {
        Fail(node.line, node.name, "no 'end' closes this object before the end of the file");
      }
      // Both keywords are tested before the general identifier case, so a setting cannot be called
      // end or object.
      if (token_.IsWord("end")) {
        Advance();
        break;
      }
      if (token_.IsWord("object")) {
        node.children.push_back(Object());
        where_ = node.name;
      } else if (token_.kind == TToken::kIdentifier) {
        node.properties.push_back(Property(node.name));
      } else {
        Fail(token_.line, node.name,
             "expected a setting, 'object' or 'end', found " + Describe(token_));
      }
    }
    where_ = outer;
    --depth_;
    return node;
  }

  // sourceBegin and sourceEnd are offsets into the text, the end being one past the last
  // character: "Width = 10" starting at offset 20 gives 20 and 30. The end comes from previousEnd_
  // because token_ already stands on the next token, and using that would take in comments and
  // blank lines after the value.
  TPropertyNode Property(const std::string& objectName) {
    TPropertyNode node;
    node.path = token_.text;
    node.line = token_.line;
    node.sourceBegin = token_.begin;
    where_ = objectName + "." + node.path;
    Advance();
    ExpectSymbol('=', "expected '=' after the setting's name");
    if (token_.IsSymbol('{')) {
      node.isList = true;
      node.items = List();
    } else {
      node.value = Value();
    }
    node.sourceEnd = previousEnd_;
    where_ = objectName;
    return node;
  }

  // A value; remembers where it ended so the setting's text can be cut out.
  TPropertyValue Value() {
    TPropertyValue value;
    // Tested before the general identifier case, which would otherwise take this word as a value
    // of its own.
    if (token_.kind == TToken::kIdentifier && token_.text == "picture") {
      Advance();
      if (token_.kind != TToken::kString) {
        Fail(token_.line, where_, "expected the picture's resource name in quotes after 'picture'");
      }
      value.kind = TPropertyValue::kPicture;
      value.text = token_.text;
      Finish();
      return value;
    }
    if (token_.IsSymbol('(')) return Tuple();
    // True and False are matched exactly, so a lower-case true becomes an identifier value. A
    // keyword falls through to Scalar, which refuses it; a setting with nothing after its '=' and
    // then end fails that way instead of swallowing the end.
    if (token_.kind == TToken::kIdentifier && !IsKeyword(token_)) {
      if (token_.text == "True" || token_.text == "False") {
        value.kind = TPropertyValue::kBoolean;
        value.boolean = token_.text == "True";
      } else {
        value.kind = TPropertyValue::kIdentifier;
        value.text = token_.text;
      }
      Finish();
      return value;
    }
    if (!Scalar(value)) Fail(token_.line, where_, "expected a value, found " + Describe(token_));
    return value;
  }

  // Numbers and strings, the values a record holds besides True and False.
  bool Scalar(TPropertyValue& value) {
    // On false nothing has been consumed, so the caller can still describe the offending token.
    switch (token_.kind) {
      case TToken::kInteger:
        value.kind = TPropertyValue::kInteger;
        value.integer = token_.integer;
        break;
      case TToken::kFloat:
        value.kind = TPropertyValue::kFloat;
        value.number = token_.number;
        break;
      case TToken::kString:
        value.kind = TPropertyValue::kString;
        value.text = token_.text;
        break;
      default:
        return false;
    }
    Finish();
    return true;
  }

  // Needs at least one number and one after each comma, so "()" and "(1, )" fail. Integers are
  // widened: "(1, 2.5)" gives 1.0 and 2.5.
  TPropertyValue Tuple() {
    TPropertyValue value;
    value.kind = TPropertyValue::kTuple;
    Advance();  // '('
    while (true) {
      if (token_.kind == TToken::kInteger) {
        value.tuple.push_back(static_cast<double>(token_.integer));
      } else if (token_.kind == TToken::kFloat) {
        value.tuple.push_back(token_.number);
      } else {
        Fail(token_.line, where_,
             "expected a number in the parentheses, found " + Describe(token_));
      }
      Advance();
      if (token_.IsSymbol(')')) break;
      ExpectSymbol(',', "expected ',' or ')' after a number");
    }
    Finish();
    return value;
  }

  // Items follow one another without separators, and "{ }" gives an empty list. The opening line
  // is kept because an unclosed list, and an unclosed record inside it, are both reported there.
  std::vector<TItemNode> List() {
    const int line = token_.line;
    Advance();  // '{'
    std::vector<TItemNode> items;
    const std::string list = where_;
    while (!token_.IsSymbol('}')) {
      if (token_.kind == TToken::kEnd) {
        Fail(line, list, "no '}' closes this list before the end of the file");
      }
      where_ = list + "[" + std::to_string(items.size()) + "]";
      items.push_back(Item(line));
      where_ = list;
    }
    Finish();
    return items;
  }

  // Expects where_ to name the list position, such as "Title.Effects[0]", and adds the class name
  // and then each field's label to it. Field values are narrower than setting values: tuples,
  // pictures and bare names are refused.
  TItemNode Item(int listLine) {
    TItemNode item;
    item.line = token_.line;
    item.className = PlainName("a behaviour or effect class name");
    const std::string itemWhere = where_ + " " + item.className;
    where_ = itemWhere;
    ExpectSymbol('{', "expected '{' and the item's record after its class name");
    while (!token_.IsSymbol('}')) {
      if (token_.kind == TToken::kEnd) {
        Fail(listLine, where_, "no '}' closes this record before the end of the file");
      }
      TRecordField field;
      field.line = token_.line;
      // Only the token kind is checked, so a label may be dotted or spelled like a keyword.
      if (token_.kind != TToken::kIdentifier) {
        Fail(token_.line, itemWhere, "expected a field label, found " + Describe(token_));
      }
      field.label = token_.text;
      where_ = itemWhere + "." + field.label;
      Advance();
      ExpectSymbol('=', "expected '=' after the field label");
      // Scalar takes no identifiers, so the two boolean words have to be caught before it is
      // asked.
      if (token_.IsWord("True") || token_.IsWord("False")) {
        field.value.kind = TPropertyValue::kBoolean;
        field.value.boolean = token_.text == "True";
        Finish();
      } else if (!Scalar(field.value)) {
        Fail(token_.line, where_,
             "expected a number, a quoted string, True or False, found " + Describe(token_));
      }
      item.fields.push_back(std::move(field));
      where_ = itemWhere;
    }
    // Taken while token_ is still the closing brace, as Advance replaces it.
    item.endLine = token_.line;
    Advance();  // '}'
    return item;
  }

  // Consumes the last token of a value.
  void Finish() {
    // Saved first, because Advance overwrites token_.
    previousEnd_ = token_.end;
    Advance();
  }

  TTokenizer tokenizer_;
  std::string_view fileName_;
  TToken token_;
  std::string where_;
  std::size_t previousEnd_ = 0;
  int depth_ = 0;
};

}  // namespace

TSceneDocument ParseScene(std::string_view text, std::string_view fileName) {
  return TParser(text, fileName).Document();
}

}  // namespace scene
