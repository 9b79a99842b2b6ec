/*
 * Prepares one SQL command on a Firebird attachment, sends its parameters and turns the rows that
 * come back into Values. The constructor does the server's describe work once; after that Bind
 * fills input buffers, Execute runs the command and Fetch hands out rows, and the cycle can repeat
 * on the same handle. Commands run in the explicit transaction when one is open; otherwise selects
 * share the attachment's reading transaction and other commands get one of their own, committed at
 * once. The attachment state is shared with the connection, and its generation number tells a
 * statement that its handle has died.
 */
#include "platform/db/fb_connection.h"

#include <ibase.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "platform/base/text.h"
#include "platform/db/fb_connection_internal.h"
#include "platform/db/query.h"

namespace quinvo::db {

using namespace fb_internal;

namespace {

namespace cv = quinvo::convert;

// Days between the server's day zero and the serial day zero: added when binding, subtracted when
// reading. 2000-01-01 has serial 36526 and is sent as 51544.
constexpr int64_t kIscDateOffset = 15018;  // 1858-11-17 to 1899-12-30


// --------------------------------------------------------------- type map

FieldDef DescribeVar(const XSQLVAR& v, int bytes_per_char) {
  // The lowest bit of sqltype means "may be null" and the rest is the type, hence the masks with
  // ~1. Call this on a descriptor as the server filled it: once SetupOutput or SetupInput has set
  // that bit, required would come out false.
  FieldDef d;
  d.name = TrimBlanks(std::string_view(v.aliasname, static_cast<size_t>(v.aliasname_length)));
  d.column = TrimBlanks(std::string_view(v.sqlname, static_cast<size_t>(v.sqlname_length)));
  d.relation = TrimBlanks(std::string_view(v.relname, static_cast<size_t>(v.relname_length)));
  if (d.name.empty()) d.name = d.column;
  // An expression such as A + B has no source table, so an empty relation name marks the column as
  // computed.
  d.computed = d.relation.empty();
  d.required = (v.sqltype & 1) == 0;
  d.scale = v.sqlscale < 0 ? -v.sqlscale : 0;
  switch (v.sqltype & ~1) {
    case SQL_TEXT:
      d.type = FieldType::FixedChar;
      // sqllen counts bytes: a CHAR(30) at four bytes a character is described as 120 and gives a
      // size of 30.
      d.size = v.sqllen / bytes_per_char;
      break;
    case SQL_VARYING:
      d.type = FieldType::String;
      d.size = v.sqllen / bytes_per_char;
      break;
    case SQL_SHORT: d.type = v.sqlscale < 0 ? FieldType::BCD : FieldType::Smallint; break;
    case SQL_LONG: d.type = v.sqlscale < 0 ? FieldType::BCD : FieldType::Integer; break;
    case SQL_INT64: d.type = v.sqlscale < 0 ? FieldType::BCD : FieldType::Largeint; break;
    case SQL_FLOAT: d.type = FieldType::Single; break;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: d.type = FieldType::Float; break;
    case SQL_TIMESTAMP: d.type = FieldType::DateTime; break;
    case SQL_TYPE_DATE: d.type = FieldType::Date; break;
    case SQL_TYPE_TIME: d.type = FieldType::Time; break;
    case SQL_BLOB: d.type = v.sqlsubtype == 1 ? FieldType::Memo : FieldType::Blob; break;
    case SQL_BOOLEAN: d.type = FieldType::Boolean; break;
    default: d.type = FieldType::Unknown; break;
  }
  // Digits that fit the storage type for certain: 4 in 16 bits, 9 in 32 bits, 18 in 64 bits. It
  // follows the storage, not the declared precision, so a NUMERIC(12,2) held in 64 bits shows 18.
  if (d.type == FieldType::BCD) d.precision = (v.sqltype & ~1) == SQL_SHORT ? 4 : (v.sqltype & ~1) == SQL_LONG ? 9 : 18;
  return d;
}

// `bad` is the byte offset of the first character that failed. The lead byte gives the length of
// its UTF-8 sequence, so the message quotes the whole character: 0xE2 takes three bytes.
[[noreturn]] void Unencodable(const std::string& text, size_t bad, codec::CodePage cp, std::string_view what) {
  unsigned char ch = static_cast<unsigned char>(text[bad]);
  size_t n = ch >= 0xF0 ? 4 : ch >= 0xE0 ? 3 : ch >= 0xC0 ? 2 : 1;
  throw ConversionError("o caractere \"" + text.substr(bad, n) + "\" não existe na página de código " +
                        codec::CodePageName(cp) + (what.empty() ? std::string() : " (" + std::string(what) + ")"));
}

// Owns a descriptor block of variable length, released with free, hence no copying. sqln is the
// room for entries, sqld the number the server reports.
struct Sqlda {
  XSQLDA* p = nullptr;
  explicit Sqlda(int n) { Resize(n); }
  ~Sqlda() { std::free(p); }
  Sqlda(const Sqlda&) = delete;
  // The old entries are discarded, not carried over, so the caller must describe again after a
  // resize. At least one entry is allocated, even for a command with no parameters or columns.
  void Resize(int n) {
    std::free(p);
    if (n < 1) n = 1;
    p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
    p->version = SQLDA_VERSION1;
    p->sqln = static_cast<short>(n);
  }
};

// Lives in two phases: the constructor leaves descriptors and buffers ready, then Bind, Execute
// and Fetch work on them. Descriptor entries point into the buffer vectors below, so a buffer that
// is resized must have its sqldata set again, as SetInput does.
class FbStatement : public Statement {
 public:
  FbStatement(std::shared_ptr<FbConnection::Impl> c, FbConnection* owner, std::string_view sql)
      : c_(std::move(c)), owner_(owner), sql_(sql), in_(1), out_(20) {
    // Noted before the handle is allocated, so that CheckAlive and Free can tell whether the
    // handle still belongs to the current attachment.
    gen_ = c_->generation;
    ISC_STATUS_ARRAY st;
    if (isc_dsql_allocate_statement(st, &c_->db, &h_)) c_->Throw(st);
    std::string text;
    size_t bad = 0;
    // The server receives the command in the attachment's code page, while sql_ keeps the text as
    // given for Sql().
    if (!codec::TryEncode(sql_, c_->cp, text, &bad)) {
      Free();
      throw ConversionError("o comando SQL contém um caractere que não existe na página de código " +
                            std::string(codec::CodePageName(c_->cp)) + " (posição " + std::to_string(bad) + ")");
    }
    // Preparing needs a transaction too. Outside an explicit one the reading transaction serves,
    // even for a command that will later write in its own.
    isc_tr_handle tr = c_->depth > 0 ? c_->tr : c_->ReadTr();
    if (isc_dsql_prepare(st, &tr, &h_, static_cast<unsigned short>(0), text.c_str(), 3, out_.p)) {
      ISC_STATUS_ARRAY copy;
      std::memcpy(copy, st, sizeof st);
      Free();
      c_->Throw(copy);
    }
    // statement type
    char item = isc_info_sql_stmt_type;
    // The answer is an item byte, a two-byte length with the low byte first, then the value, which
    // is why the length is read at offset 1 and the type at offset 3.
    char res[16];
    if (isc_dsql_sql_info(st, &h_, 1, &item, sizeof res, res)) c_->Throw(st);
    if (res[0] == isc_info_sql_stmt_type) {
      int len = static_cast<int>(isc_vax_integer(res + 1, 2));
      type_ = static_cast<int>(isc_vax_integer(res + 3, static_cast<short>(len)));
    }
    // The server fills no more than sqln entries but reports the true count in sqld. With 25
    // columns and room for 20, the block grows to 25 and is described again; the parameters below
    // follow the same pattern.
    if (out_.p->sqld > out_.p->sqln) {
      out_.Resize(out_.p->sqld);
      if (isc_dsql_describe(st, &h_, 3, out_.p)) c_->Throw(st);
    }
    if (isc_dsql_describe_bind(st, &h_, 3, in_.p)) c_->Throw(st);
    if (in_.p->sqld > in_.p->sqln) {
      in_.Resize(in_.p->sqld);
      if (isc_dsql_describe_bind(st, &h_, 3, in_.p)) c_->Throw(st);
    }
    SetupOutput();
    SetupInput();
  }

  ~FbStatement() override { Free(); }

  int ParamCount() const override { return in_.p->sqld; }
  // Answers from the saved description, because the live entry takes on the type of whatever was
  // bound last.
  FieldDef ParamDef(int i) const override { return DescribeVar(orig_in_.at(static_cast<size_t>(i)), c_->bytes_per_char); }
  // Decides the route in Execute: these types open a cursor, while anything else that returns
  // columns, such as a RETURNING clause, yields one row held in singleton_.
  bool IsSelect() const override { return type_ == isc_info_sql_stmt_select || type_ == isc_info_sql_stmt_select_for_upd; }
  int ColumnCount() const override { return static_cast<int>(cols_.size()); }
  const FieldDef& Column(int i) const override { return cols_.at(static_cast<size_t>(i)); }
  // The count is fetched on the first call after an Execute and kept for later ones. It is -1
  // before any run, after a select, or when the server gives no count.
  int64_t RowsAffected() const override {
    if (rows_pending_) {
      rows_pending_ = false;
      const_cast<FbStatement*>(this)->ReadRowsAffected();
    }
    return rows_affected_;
  }
  const std::string& Sql() const override { return sql_; }

  void Bind(int i, const Value& v, std::string_view what) override;
  void Execute() override;
  bool Fetch(std::vector<Value>& row) override;

 private:
  // A non-zero db is not enough: after a reconnect it is non-zero again, yet handles from the
  // earlier attachment are dead. Comparing generations catches that case.
  void CheckAlive() const {
    if (!c_->db || c_->generation != gen_) throw DbError("Statement belongs to a closed connection");
  }
  // The server is asked to drop the handle only while its own attachment is still open; otherwise
  // the handle went with the attachment and is just forgotten. Calling it twice does no harm,
  // since h_ is zero afterwards.
  void Free() {
    if (h_ && c_->db && c_->generation == gen_) {
      ISC_STATUS_ARRAY st;
      isc_dsql_free_statement(st, &h_, DSQL_drop);
    }
    h_ = 0;
  }
  // DSQL_close ends the cursor but keeps the command prepared, so it can run again without
  // parsing.
  void CloseCursor() {
    if (cursor_open_) {
      ISC_STATUS_ARRAY st;
      isc_dsql_free_statement(st, &h_, DSQL_close);
      cursor_open_ = false;
    }
  }
  void SetupOutput() {
    XSQLDA* d = out_.p;
    out_buf_.resize(static_cast<size_t>(d->sqld));
    out_ind_.assign(static_cast<size_t>(d->sqld), 0);
    cols_.clear();
    // Both vectors have their final size before this loop takes pointers into them; growing them
    // later would leave the descriptor pointing at freed memory.
    for (int i = 0; i < d->sqld; ++i) {
      XSQLVAR& v = d->sqlvar[i];
      cols_.push_back(DescribeVar(v, c_->bytes_per_char));
      // A VARYING value arrives with a two-byte length before its text, which sqllen does not
      // count.
      size_t size = static_cast<size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
      out_buf_[static_cast<size_t>(i)].assign(size + 8, 0);
      v.sqldata = out_buf_[static_cast<size_t>(i)].data();
      v.sqlind = &out_ind_[static_cast<size_t>(i)];
      // Setting the nullable bit makes the server report nulls through the indicator. It comes
      // after DescribeVar, which reads the original bit.
      if ((v.sqltype & 1) == 0) v.sqltype = static_cast<short>(v.sqltype | 1);
    }
  }
  void SetupInput() {
    XSQLDA* d = in_.p;
    // Bind chooses conversions and limits from this copy, since SetInput overwrites type, scale
    // and length in the live entries.
    orig_in_.assign(d->sqlvar, d->sqlvar + d->sqld);
    in_buf_.resize(static_cast<size_t>(d->sqld));
    // Indicators start at -1, so a parameter that was never bound is sent as null.
    in_ind_.assign(static_cast<size_t>(d->sqld), -1);
    blobs_.assign(static_cast<size_t>(d->sqld), std::nullopt);
    for (int i = 0; i < d->sqld; ++i) {
      XSQLVAR& v = d->sqlvar[i];
      v.sqlind = &in_ind_[static_cast<size_t>(i)];
      v.sqltype = static_cast<short>(v.sqltype | 1);
      in_buf_[static_cast<size_t>(i)].assign(static_cast<size_t>(v.sqllen) + 8, 0);
      v.sqldata = in_buf_[static_cast<size_t>(i)].data();
    }
  }
  // Stores the value under the type given here, which may differ from the column's; the server
  // converts it. The buffer can move when resized, so sqldata is set after the copy. Clearing the
  // indicator marks the value as not null.
  void SetInput(int i, short type, short scale, const void* data, size_t len) {
    XSQLVAR& v = in_.p->sqlvar[i];
    auto& buf = in_buf_[static_cast<size_t>(i)];
    if (type == SQL_VARYING) {
      buf.resize(len + 2);
      uint16_t n = static_cast<uint16_t>(len);
      std::memcpy(buf.data(), &n, 2);
      std::memcpy(buf.data() + 2, data, len);
      v.sqllen = static_cast<short>(len);
    } else {
      buf.resize(std::max<size_t>(len, 8));
      std::memcpy(buf.data(), data, len);
      v.sqllen = static_cast<short>(len);
    }
    v.sqldata = buf.data();
    v.sqltype = static_cast<short>(type | 1);
    v.sqlscale = scale;
    in_ind_[static_cast<size_t>(i)] = 0;
  }
  // A text wider than the column (or the parameter the server described)
  // never reaches the server, whose truncation error is English: a search
  // pattern of a query ("%" at an end) is cut to the width, wildcards kept,
  // which only widens what it finds; any other text is refused in
  // Portuguese. Blanks at the end do not count: the server drops them.
  std::string FitTextWidth(const std::string& text, const XSQLVAR& o, std::string_view what) const {
    const int bpc = std::max(1, c_->bytes_per_char);
    // The described length is in bytes, so it is divided to compare with the character count of
    // the text. A zero width means there is no limit to apply.
    const size_t largura = static_cast<size_t>(std::max<short>(o.sqllen, 0)) / static_cast<size_t>(bpc);
    if (largura == 0) return text;
    const size_t fim = text.find_last_not_of(' ');
    const std::string t = fim == std::string::npos ? std::string() : text.substr(0, fim + 1);
    const size_t n = quinvo::text::Utf8Length(t);
    if (n <= largura) return text;
    // t cannot be empty here: its length exceeds a width of at least 1, so front() and back() are
    // valid.
    const bool padrao = IsSelect() && (t.front() == '%' || t.back() == '%');
    if (padrao) {
      const bool final = t.back() == '%';
      // With width 5, "%abcdef%" keeps four characters, "%abc", and gets its closing wildcard back
      // as "%abc%". A pattern with only a leading wildcard, "%abcdef", becomes "%abcd".
      const size_t manter = final ? largura - 1 : largura;  // characters before the final wildcard
      std::string cortado(quinvo::text::FirstChars(t, manter));
      if (final) cortado += '%';
      return cortado;
    }
    throw ConversionError("o texto informado tem " + std::to_string(n) + " caracteres; o limite para " +
                          std::string(what) + " é de " + std::to_string(largura) + " caracteres");
  }
  void BindText(int i, const std::string& text, std::string_view what) {
    std::string enc;
    size_t bad = 0;
    if (!codec::TryEncode(text, c_->cp, enc, &bad)) Unencodable(text, bad, c_->cp, what);
    // The limit applies to encoded bytes, not characters. With the two-byte length prefix, 32765
    // comes to 32767, the largest value of a signed short.
    if (enc.size() > 32765) {
      throw DbError("texto longo demais para " + std::string(what));
    }
    SetInput(i, SQL_VARYING, 0, enc.data(), enc.size());
  }
  Value ReadColumn(int i, isc_tr_handle tr);
  void WriteBlobs(isc_tr_handle* tr);
  void ReadRowsAffected();

  std::shared_ptr<FbConnection::Impl> c_;
  FbConnection* owner_;
  // Generation of the attachment under which h_ was allocated.
  uint64_t gen_ = 0;
  std::string sql_;
  isc_stmt_handle h_ = 0;
  int type_ = 0;
  Sqlda in_, out_;
  std::vector<XSQLVAR> orig_in_;
  std::vector<std::vector<char>> in_buf_, out_buf_;
  std::vector<short> in_ind_, out_ind_;
  std::vector<std::optional<std::string>> blobs_;  // pending blob contents per param
  std::vector<ISC_QUAD> blob_ids_;
  std::vector<FieldDef> cols_;
  bool cursor_open_ = false;
  // Transaction the open cursor runs in; Fetch needs the same one to open the blobs of a row.
  isc_tr_handle cursor_tr_ = 0;
  // True while singleton_ holds a row that Fetch has not yet handed out.
  bool has_singleton_ = false;
  std::vector<Value> singleton_;
  int64_t rows_affected_ = -1;
  mutable bool rows_pending_ = false;
};

void FbStatement::Bind(int i, const Value& v, std::string_view what) {
  CheckAlive();
  if (i < 0 || i >= in_.p->sqld) throw DbError("parameter index out of range");
  const XSQLVAR& o = orig_in_[static_cast<size_t>(i)];
  // Contents left by an earlier Bind are dropped first, so that WriteBlobs does not send them
  // again under a new value.
  blobs_[static_cast<size_t>(i)].reset();
  XSQLVAR& cur = in_.p->sqlvar[i];
  cur.sqlsubtype = o.sqlsubtype;
  if (v.IsNull()) {
    in_ind_[static_cast<size_t>(i)] = -1;
    return;
  }
  // The case comes from the server's description, not from the live entry, so one parameter can
  // take a number in one run and a null or text in the next.
  int base = o.sqltype & ~1;
  bool blank = v.IsText() && v.Str().find_first_not_of(" \t") == std::string::npos;
  if (blank && base != SQL_TEXT && base != SQL_VARYING && base != SQL_BLOB && base != SQL_NULL) {
    in_ind_[static_cast<size_t>(i)] = -1;  // empty text into a number or date: null
    return;
  }
  std::string w(what.empty() ? "o parâmetro " + std::to_string(i + 1) : std::string(what));
  switch (base) {
    case SQL_TEXT:
    case SQL_VARYING:
      if (v.kind() == Value::Kind::Bytes) {
        BindText(i, v.GetBytes().data, w);
      } else {
        BindText(i, FitTextWidth(v.ToText(), o, w), w);
      }
      return;
    case SQL_SHORT:
    case SQL_LONG:
    case SQL_INT64: {
      int64_t units;
      if (o.sqlscale < 0) {
        // A scaled column takes whole units: 12.5 for a scale of -2 goes as 1250, and the server
        // puts the point back by the scale passed to SetInput.
        units = v.ToDecimal(-o.sqlscale, w).units;
      } else {
        units = v.ToInt64(w);
      }
      // The limit is checked in units, after scaling: in a 16-bit column with two decimals, 400.00
      // is 40000 units and is refused, while 327.67 just fits. All widths are then sent as 64
      // bits.
      if (base == SQL_SHORT && (units < -32768 || units > 32767))
        throw ConversionError("o valor " + v.ToText() + " está fora do limite para " + w);
      if (base == SQL_LONG && (units < INT32_MIN || units > INT32_MAX))
        throw ConversionError("o valor " + v.ToText() + " está fora do limite para " + w);
      SetInput(i, SQL_INT64, o.sqlscale, &units, 8);
      return;
    }
    case SQL_FLOAT: {
      float f = static_cast<float>(v.ToDouble(w));
      SetInput(i, SQL_FLOAT, 0, &f, 4);
      return;
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double d = v.ToDouble(w);
      SetInput(i, SQL_DOUBLE, 0, &d, 8);
      return;
    }
    case SQL_TYPE_DATE: {
      Date d = v.ToDate(w);
      if (!d.Valid()) throw ConversionError("data inválida para " + w);
      ISC_DATE x = static_cast<ISC_DATE>(d.Serial() + kIscDateOffset);
      SetInput(i, SQL_TYPE_DATE, 0, &x, 4);
      return;
    }
    case SQL_TYPE_TIME: {
      Time t = v.ToTime(w);
      // Times count in ten-thousandths of a second since midnight: 13:45:30.250 is 49530 seconds
      // and 250 ms, giving 495302500.
      ISC_TIME x = static_cast<ISC_TIME>(((t.hour * 60 + t.minute) * 60 + t.second) * 10000 + t.msec * 10);
      SetInput(i, SQL_TYPE_TIME, 0, &x, 4);
      return;
    }
    case SQL_TIMESTAMP: {
      // A Date value is tested before its conversion to a date and time, and the date part of the
      // result is tested again below.
      if (v.kind() == Value::Kind::Date && !v.GetDate().Valid()) throw ConversionError("data inválida para " + w);
      const DateTime dt = v.ToDateTime(w);
      const Date d = DatePart(dt);
      const Time t = TimePart(dt);
      if (!d.Valid()) throw ConversionError("data inválida para " + w);
      ISC_TIMESTAMP x;
      x.timestamp_date = static_cast<ISC_DATE>(d.Serial() + kIscDateOffset);
      x.timestamp_time =
          static_cast<ISC_TIME>(((t.hour * 60 + t.minute) * 60 + t.second) * 10000 + t.msec * 10);
      SetInput(i, SQL_TIMESTAMP, 0, &x, sizeof x);
      return;
    }
    case SQL_BOOLEAN: {
      FB_BOOLEAN b = v.ToBool(w) ? FB_TRUE : FB_FALSE;
      SetInput(i, SQL_BOOLEAN, 0, &b, 1);
      return;
    }
    case SQL_BLOB: {
      std::string data;
      if (v.kind() == Value::Kind::Bytes) {
        data = v.GetBytes().data;
      } else if (o.sqlsubtype == 1) {
        std::string text = v.ToText();
        size_t bad = 0;
        if (!codec::TryEncode(text, c_->cp, data, &bad)) Unencodable(text, bad, c_->cp, w);
      } else {
        data = v.ToText();
      }
      // The contents wait here until Execute, because a blob must be created inside the
      // transaction that uses it. The zero id set below only reserves the eight bytes that
      // WriteBlobs fills in.
      blobs_[static_cast<size_t>(i)] = std::move(data);
      ISC_QUAD q{};
      SetInput(i, SQL_BLOB, 0, &q, sizeof q);
      return;
    }
    default: {
      // untyped ("? IS NULL"): send as the value's natural type
      switch (v.kind()) {
        case Value::Kind::Int: {
          int64_t x = v.Int();
          SetInput(i, SQL_INT64, 0, &x, 8);
          return;
        }
        case Value::Kind::Double: {
          double d = v.Dbl();
          SetInput(i, SQL_DOUBLE, 0, &d, 8);
          return;
        }
        default: BindText(i, v.ToText(), w); return;
      }
    }
  }
}

// Must run before the command, in the same transaction, as it puts the new blob ids into the input
// buffers. The contents stay in blobs_, so another Execute without a new Bind writes fresh blobs.
void FbStatement::WriteBlobs(isc_tr_handle* tr) {
  for (size_t i = 0; i < blobs_.size(); ++i) {
    if (!blobs_[i] || in_ind_[i] < 0) continue;
    ISC_STATUS_ARRAY st;
    isc_blob_handle bh = 0;
    ISC_QUAD id{};
    if (isc_create_blob2(st, &c_->db, tr, &bh, &id, 0, nullptr)) c_->Throw(st);
    const std::string& data = *blobs_[i];
    // A segment's length is an unsigned short, so long contents go in pieces: 70000 bytes are sent
    // as 32000, 32000 and 6000. Empty contents skip the loop and give an empty blob, not a null.
    for (size_t pos = 0; pos < data.size();) {
      unsigned short n = static_cast<unsigned short>(std::min<size_t>(32000, data.size() - pos));
      if (isc_put_segment(st, &bh, n, data.data() + pos)) {
        ISC_STATUS_ARRAY s2;
        isc_cancel_blob(s2, &bh);
        c_->Throw(st);
      }
      pos += n;
    }
    if (isc_close_blob(st, &bh)) c_->Throw(st);
    std::memcpy(in_.p->sqlvar[i].sqldata, &id, sizeof id);
  }
}

void FbStatement::ReadRowsAffected() {
  char item = isc_info_sql_records;
  char res[64];
  ISC_STATUS_ARRAY st;
  rows_affected_ = -1;
  if (isc_dsql_sql_info(st, &h_, 1, &item, sizeof res, res)) return;
  if (res[0] != isc_info_sql_records) return;
  int64_t total = 0;
  // After the three-byte header come entries of a tag byte, a two-byte length and a count. Only
  // inserted, updated and deleted rows are added up, so an UPDATE that reads 7 rows and changes 3
  // reports 3.
  const char* p = res + 3;
  while (*p != isc_info_end && p < res + sizeof res - 3) {
    char tag = *p++;
    short len = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    int64_t n = isc_vax_integer(p, len);
    p += len;
    if (tag == isc_info_req_insert_count || tag == isc_info_req_update_count ||
        tag == isc_info_req_delete_count)
      total += n;
  }
  rows_affected_ = total;
}

void FbStatement::Execute() {
  CheckAlive();
  // A cursor left open by the last run must be closed before the same handle can be executed
  // again.
  CloseCursor();
  has_singleton_ = false;
  singleton_.clear();
  rows_affected_ = -1;
  rows_pending_ = false;
  ISC_STATUS_ARRAY st;
  bool explicit_tr = c_->depth > 0;
  if (IsSelect()) {
    cursor_tr_ = explicit_tr ? c_->tr : c_->ReadTr();
    if (isc_dsql_execute(st, &cursor_tr_, &h_, 3, in_.p->sqld ? in_.p : nullptr)) c_->Throw(st);
    cursor_open_ = true;
    return;
  }
  if (!explicit_tr && type_ == isc_info_sql_stmt_ddl && c_->read_tr) {
    // the reading transaction keeps the tables it read in use: end it so
    // a DROP or ALTER of them can go through (it restarts on the next read);
    // cursors still open in it are read to their end first
    owner_->FetchOpenCursors(Connection::CursorScope::Reading);
    ISC_STATUS_ARRAY s2;
    // If the commit fails, a rollback ends the transaction instead. The handle is zeroed either
    // way, so that ReadTr starts a new one.
    if (isc_commit_transaction(s2, &c_->read_tr)) isc_rollback_transaction(s2, &c_->read_tr);
    c_->read_tr = 0;
  }
  // Outside an explicit transaction the command gets its own: DDL waits up to 10 seconds for
  // locks, anything else fails at once on a conflict.
  isc_tr_handle tr = explicit_tr ? c_->tr : c_->StartTr(false, type_ == isc_info_sql_stmt_ddl ? 10 : 0);
  bool ok = false;
  try {
    WriteBlobs(&tr);
    bool out = out_.p->sqld > 0;
    if (out) {
      if (isc_dsql_execute2(st, &tr, &h_, 3, in_.p->sqld ? in_.p : nullptr, out_.p)) c_->Throw(st);
      singleton_.resize(cols_.size());
      // The row is read now, blobs included, because the commit below may end the transaction
      // needed to open them; Fetch then returns it from memory.
      for (size_t k = 0; k < cols_.size(); ++k) singleton_[k] = ReadColumn(static_cast<int>(k), tr);
      has_singleton_ = true;
    } else {
      if (isc_dsql_execute(st, &tr, &h_, 3, in_.p->sqld ? in_.p : nullptr)) c_->Throw(st);
    }
    rows_pending_ = true;  // asked of the server only when wanted
    ok = true;
  } catch (...) {
    // Only a transaction started here is rolled back. An explicit one stays open, and its owner
    // decides what to do with it.
    if (!explicit_tr) {
      ISC_STATUS_ARRAY s2;
      if (isc_rollback_transaction(s2, &tr)) { /* a dead link: nothing to undo */ }
    }
    throw;
  }
  if (ok && !explicit_tr) {
    // A failed commit leaves the transaction active, so it is rolled back before the commit's own
    // error is thrown.
    if (isc_commit_transaction(st, &tr)) {
      ISC_STATUS_ARRAY copy;
      std::memcpy(copy, st, sizeof st);
      ISC_STATUS_ARRAY s2;
      isc_rollback_transaction(s2, &tr);
      c_->Throw(copy);
    }
  }
}

Value FbStatement::ReadColumn(int i, isc_tr_handle tr) {
  const XSQLVAR& v = out_.p->sqlvar[i];
  // The indicator is tested first: for a null, the buffer may still hold bytes from an earlier
  // row.
  if (out_ind_[static_cast<size_t>(i)] < 0) return Value();
  const char* p = v.sqldata;
  switch (v.sqltype & ~1) {
    case SQL_TEXT: {
      std::string_view raw(p, static_cast<size_t>(v.sqllen));
      if (v.sqlsubtype == 1) return Value(std::string(raw));  // OCTETS
      // CHAR values come padded with blanks to the full width, so these are trimmed; OCTETS keep
      // every byte, and VARCHAR text below keeps its own trailing blanks.
      return Value(codec::Decode(TrimRight(raw), c_->cp));
    }
    case SQL_VARYING: {
      uint16_t n;
      std::memcpy(&n, p, 2);
      std::string_view raw(p + 2, n);
      if (v.sqlsubtype == 1) return Value(std::string(raw));
      return Value(codec::Decode(raw, c_->cp));
    }
    case SQL_SHORT: {
      int16_t x;
      std::memcpy(&x, p, 2);
      // 1250 with a scale of -2 becomes Decimal{1250, 2}, that is 12.50, with no rounding through
      // floating point.
      if (v.sqlscale < 0) return Value(Decimal{x, -v.sqlscale});
      return Value(static_cast<int>(x));
    }
    case SQL_LONG: {
      int32_t x;
      std::memcpy(&x, p, 4);
      if (v.sqlscale < 0) return Value(Decimal{x, -v.sqlscale});
      return Value(static_cast<long long>(x));
    }
    case SQL_INT64: {
      int64_t x;
      std::memcpy(&x, p, 8);
      if (v.sqlscale < 0) return Value(Decimal{x, -v.sqlscale});
      return Value(static_cast<long long>(x));
    }
    case SQL_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return Value(cv::WidenFloat(f));
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
      double d;
      std::memcpy(&d, p, 8);
      return Value(d);
    }
    case SQL_TYPE_DATE: {
      ISC_DATE d;
      std::memcpy(&d, p, 4);
      return Value(Date::FromSerial(static_cast<int64_t>(d) - kIscDateOffset));
    }
    case SQL_TYPE_TIME: {
      ISC_TIME t;
      std::memcpy(&t, p, 4);
      // Undoes the packing in Bind: 495302500 gives 13 hours, 825 % 60 = 45 minutes, 49530 % 60 =
      // 30 seconds and 2500 / 10 = 250 ms.
      return Value(Time{static_cast<int>(t / 36000000), static_cast<int>(t / 600000 % 60),
                        static_cast<int>(t / 10000 % 60), static_cast<int>(t % 10000 / 10)});
    }
    case SQL_TIMESTAMP: {
      ISC_TIMESTAMP ts;
      std::memcpy(&ts, p, sizeof ts);
      ISC_TIME t = ts.timestamp_time;
      return Value(MakeDateTime(Date::FromSerial(static_cast<int64_t>(ts.timestamp_date) - kIscDateOffset),
                            Time{static_cast<int>(t / 36000000), static_cast<int>(t / 600000 % 60),
                                 static_cast<int>(t / 10000 % 60), static_cast<int>(t % 10000 / 10)}));
    }
    case SQL_BOOLEAN: return Value(*reinterpret_cast<const FB_BOOLEAN*>(p) != 0);
    case SQL_BLOB: {
      ISC_QUAD id;
      std::memcpy(&id, p, sizeof id);
      ISC_STATUS_ARRAY st;
      isc_blob_handle bh = 0;
      if (isc_open_blob2(st, &c_->db, &tr, &bh, &id, 0, nullptr)) c_->Throw(st);
      std::string data;
      char seg[32768];
      for (;;) {
        unsigned short got = 0;
        ISC_STATUS r = isc_get_segment(st, &bh, &got, sizeof seg, seg);
        // isc_segment means the segment was longer than the buffer and more of it follows, so the
        // part received is kept and reading goes on.
        if (r == 0 || r == isc_segment) {
          data.append(seg, got);
          continue;
        }
        if (r == isc_segstr_eof) break;
        ISC_STATUS_ARRAY s2;
        isc_close_blob(s2, &bh);
        c_->Throw(st);
      }
      isc_close_blob(st, &bh);
      // Text is decoded after all segments are joined, as a segment may end in the middle of a
      // multi-byte character.
      if (v.sqlsubtype == 1) return Value(codec::Decode(data, c_->cp));
      return Value(Bytes{std::move(data)});
    }
    default: return Value();
  }
}

bool FbStatement::Fetch(std::vector<Value>& row) {
  // The saved row is given out once; the next call finds no open cursor and returns false. No live
  // attachment is needed for it, since it is already in memory.
  if (has_singleton_) {
    row = singleton_;
    has_singleton_ = false;
    return true;
  }
  if (!cursor_open_) return false;
  CheckAlive();
  ISC_STATUS_ARRAY st;
  ISC_STATUS r = isc_dsql_fetch(st, &h_, 3, out_.p);
  // 100 is the end of the cursor, not an error. Closing here makes further calls return false
  // without asking the server.
  if (r == 100) {
    CloseCursor();
    return false;
  }
  if (r) {
    ISC_STATUS_ARRAY copy;
    std::memcpy(copy, st, sizeof st);
    CloseCursor();
    c_->Throw(copy);
  }
  row.resize(cols_.size());
  for (size_t k = 0; k < cols_.size(); ++k) row[k] = ReadColumn(static_cast<int>(k), cursor_tr_);
  return true;
}

}  // namespace

// The statement shares ownership of the attachment state, so it can still check its generation
// after a disconnect. The plain pointer to this connection is used when DDL needs the open reading
// cursors fetched first.
std::unique_ptr<Statement> FbConnection::Prepare(std::string_view sql) {
  if (!Connected()) throw DbError("Not connected to the database");
  return std::make_unique<FbStatement>(impl_, this, sql);
}

}  // namespace quinvo::db
