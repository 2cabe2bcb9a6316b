// Renders the users' manuals (docs/*.md) into the playground's site as
// HTML pages at build time: headings get anchors, links between the
// manuals point at their pages.
//   usage: node render_docs.mjs DOCS_FOLDER OUT_FOLDER NAME...
import fs from 'node:fs';
import path from 'node:path';
import { Marked } from 'marked';

const [docs, out, ...names] = process.argv.slice(2);

function anchor(text) {
  return text.toLowerCase().replace(/<[^>]*>/g, '').replace(/[^a-z0-9 -]/g, '').trim().replace(/ +/g, '-');
}

const marked = new Marked({
  renderer: {
    heading({ tokens, depth }) {
      const html = this.parser.parseInline(tokens);
      return `<h${depth} id="${anchor(html)}">${html}</h${depth}>\n`;
    },
    link({ href, title, tokens }) {
      const target = href.replace(/^([\w-]+)\.md(#|$)/, '$1.html$2');
      const label = this.parser.parseInline(tokens);
      return `<a href="${target}"${title ? ` title="${title}"` : ''}>${label}</a>`;
    },
  },
});

fs.mkdirSync(out, { recursive: true });
for (const name of names) {
  const text = fs.readFileSync(path.join(docs, `${name}.md`), 'utf8');
  const title = (/^# (.*)$/m.exec(text) || [, name])[1];
  const page = `<!DOCTYPE html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>${title}</title>
<link rel="icon" href="../favicon.svg">
<link rel="stylesheet" href="docs.css">
</head>
<body>
<nav><a href="../index.html">&larr; the playground</a></nav>
${marked.parse(text)}
</body>
</html>
`;
  fs.writeFileSync(path.join(out, `${name}.html`), page);
}
