// Mentions in a reply: the "@" completion over the project's members and the
// ids the stored reply names.
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { searchMembers, type ProjectMember } from '../../account';
import { MentionInput } from '../ai/chat/MentionInput';
import { renderInEnglish } from '../editor/testRender';
import { extractMentions } from './model/display';

const member = (handle: string, role = 'coauthor', isYou = false): ProjectMember => ({ userId: `u-${handle}`, email: `${handle}@example.org`, handle, role, isYou });
const MEMBERS = [member('me', 'owner', true), member('anna'), member('andrew'), member('bea')];

function Reply({ onValue }: { onValue(value: string): void }) {
  const [value, setValue] = useState('');
  return (
    <MentionInput
      value={value}
      onChange={(next) => {
        setValue(next);
        onValue(next);
      }}
      suggest={(query) => searchMembers(MEMBERS, query)}
      ariaLabel="Write a reply…"
    />
  );
}

function type(area: HTMLTextAreaElement, text: string) {
  fireEvent.change(area, { target: { value: text, selectionStart: text.length } });
}

const options = () => screen.queryAllByRole('option').map((o) => ({ text: o.textContent, active: o.getAttribute('aria-selected') === 'true' }));

describe('mentioning a member in a reply', () => {
  it('suggests the members whose handle starts as typed, moves within the list and inserts the chosen handle', () => {
    let value = '';
    renderInEnglish(<Reply onValue={(v) => (value = v)} />);
    const area = screen.getByRole('textbox', { name: 'Write a reply…' }) as HTMLTextAreaElement;
    type(area, 'Ask @an');
    expect(options()).toEqual([
      { text: '@annaanna@example.org', active: true },
      { text: '@andrewandrew@example.org', active: false },
    ]);
    fireEvent.keyDown(area, { key: 'ArrowUp' });
    expect(options()[0].active).toBe(true);
    fireEvent.keyDown(area, { key: 'ArrowDown' });
    fireEvent.keyDown(area, { key: 'ArrowDown' });
    expect(options()[1].active).toBe(true);
    fireEvent.keyDown(area, { key: 'ArrowUp' });
    fireEvent.keyDown(area, { key: 'Tab' });
    expect(value).toBe('Ask @anna ');
    expect(extractMentions(`${value}and @bea, not @nobody or mail@anna`, MEMBERS)).toEqual(['u-anna', 'u-bea']);
  });

  it('never suggests the writer, and closes the list when the field loses focus', async () => {
    renderInEnglish(<Reply onValue={() => {}} />);
    const area = screen.getByRole('textbox', { name: 'Write a reply…' }) as HTMLTextAreaElement;
    type(area, '@');
    expect(options().map((o) => o.text)).toEqual(['@annaanna@example.org', '@andrewandrew@example.org', '@beabea@example.org']);
    fireEvent.blur(area);
    await waitFor(() => expect(options()).toEqual([]));
  });
});
