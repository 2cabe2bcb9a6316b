// The work folder's list on the page: each file with its size, a
// Download button, Compile for object sources, and Remove.

import { download } from './downloads.js';

export function filesView(list, files, { compile, changed }) {
  function button(text, action) {
    const element = document.createElement('button');
    element.textContent = text;
    element.onclick = action;
    return element;
  }
  return {
    show() {
      list.textContent = '';
      for (const name of [...files.keys()].sort()) {
        const item = document.createElement('li');
        const label = document.createElement('span');
        label.textContent = `${name} (${files.get(name).length} bytes)`;
        item.appendChild(label);
        item.appendChild(button('Download', () => download(name, files.get(name))));
        if (/\.3dd$/i.test(name)) item.appendChild(button('Compile', () => compile(name)));
        item.appendChild(button('Remove', () => {
          files.delete(name);
          this.show();
          changed();
        }));
        list.appendChild(item);
      }
    },
  };
}
