// The phone's comment thread sheet under each kind of access, its mentions,
// assignee and AI accept.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import type { AccessCaps } from '../../../account/types';
import type { ProjectMember } from '../../../account';
import { dbCreateComment, dbGetCommentById, dbGetComments, type LocalComment } from '../../../data/functions';
import type { PersistenceEngine } from '../../../data/persistence';
import { startFreshWindow } from '../../../data/testing/freshWindow';
import { useAppStore } from '../../../shell/store';
import { makeTestEditor, paragraph, sceneOf } from '../../editor/core/testEditor';
import { renderInEnglish } from '../../editor/testRender';
import { ThreadSheet } from './ThreadSheet';

const member = (handle: string, role = 'coauthor'): ProjectMember => ({ userId: `u-${handle}`, email: `${handle}@example.org`, handle, role, isYou: false });
const MEMBERS: ProjectMember[] = [
  { userId: 'me', email: 'me@example.org', handle: 'me', role: 'owner', isYou: true },
  ...['anna', 'andrew', 'anders', 'anouk', 'antje', 'anya', 'bea'].map((h) => member(h)),
  member('avery', 'viewer'),
];

vi.mock('../../../account', async (importOriginal) => {
  const real = await importOriginal<typeof import('../../../account')>();
  return { ...real, useProjectMembers: () => real.membersOf(MEMBERS) };
});

let engine: PersistenceEngine;

beforeEach(() => {
  localStorage.clear();
  engine = startFreshWindow();
  const { projects, auth, collab } = useAppStore.getState();
  projects.setActiveProject('p1');
  projects.setChapters([{ id: 'ch1', projectId: 'p1', title: 'One', order: 0 }] as never);
  projects.setScenes([{ id: 's1', chapterId: 'ch1', title: 'Harbour', order: 0 }] as never);
  projects.setActiveScene('s1');
  auth.setAuthUser({ id: 'me', email: 'me@example.org', displayName: 'Me', createdAt: '' });
  collab.setMyAccess(null);
});
afterEach(() => {
  useAppStore.getState().auth.setAuthUser(null);
  useAppStore.getState().collab.setMyAccess(null);
  engine.dispose();
});

function grant(caps: Partial<AccessCaps>) {
  useAppStore.getState().collab.setMyAccess({ role: 'editor', scopeSections: [], caps: { canEditText: false, canComment: false, seesAllComments: true, managesAccess: false, ...caps } });
}

function comment(fields: Partial<LocalComment> & { authorUserId: string }): LocalComment {
  const created = dbCreateComment({
    projectId: 'p1',
    sceneId: 's1',
    type: 'note',
    body: 'Tighten this',
    authorRole: 'author',
    authorName: fields.authorUserId === 'me' ? 'Me' : 'Editor Ed',
    anchor: { markId: '', quote: 'the quay', prefix: '', suffix: '' },
    ...fields,
  });
  return created;
}

function open(c: LocalComment, editor = null as ReturnType<typeof makeTestEditor> | null) {
  const onClose = vi.fn();
  renderInEnglish(<ThreadSheet commentId={c.id} editor={editor} onClose={onClose} onShow={() => {}} toast={() => {}} />);
  return { sheet: screen.getByTestId('mobile-thread-sheet'), onClose };
}

const buttons = (sheet: HTMLElement) => within(sheet).queryAllByRole('button').map((b) => b.textContent?.trim());

describe('the thread sheet obeys the writer access', () => {
  it.each([
    // access, whose comment, controls expected among Resolve / Delete / reply
    ['a local project, own', null, 'me', { resolve: true, remove: true, reply: true }],
    ['a local project, someone else', null, 'ed', { resolve: true, remove: true, reply: true }],
    ['a commenter, own', { canComment: true }, 'me', { resolve: true, remove: true, reply: true }],
    ['a commenter, someone else', { canComment: true }, 'ed', { resolve: true, remove: false, reply: true }],
    ['who manages access, someone else', { canComment: true, managesAccess: true }, 'ed', { resolve: true, remove: true, reply: true }],
    ['a reader, own', { canComment: false }, 'me', { resolve: false, remove: false, reply: false }],
  ] as const)('%s', (_label, caps, authorUserId, expected) => {
    if (caps) grant(caps);
    const { sheet } = open(comment({ authorUserId }));
    const shown = buttons(sheet);
    expect(shown.includes('Resolve')).toBe(expected.resolve);
    expect(shown.includes('Delete')).toBe(expected.remove);
    expect(within(sheet).queryByPlaceholderText('Write a reply…') !== null).toBe(expected.reply);
    expect(within(sheet).getByRole('button', { name: 'Assign' }).hasAttribute('disabled')).toBe(!expected.resolve);
  });

  it('lets a reader neither tick a task done nor accept an AI note', () => {
    grant({ canComment: false });
    const task = comment({ authorUserId: 'me', type: 'todo' });
    const { sheet } = open(task);
    const done = within(sheet).getByRole('checkbox') as HTMLInputElement;
    expect(done.disabled).toBe(true);
    fireEvent.click(done);
    expect(dbGetCommentById(task.id)?.done).toBeFalsy();
  });

  it('offers Accept and Reject of a pending AI note to any commenter, and Reject deletes it', () => {
    grant({ canComment: true });
    const ai = comment({ authorUserId: 'ai', authorName: 'AI', type: 'ai', aiStatus: 'pending' });
    const { sheet, onClose } = open(ai);
    expect(buttons(sheet)).toEqual(expect.arrayContaining(['Accept', 'Reject']));
    fireEvent.click(within(sheet).getByRole('button', { name: 'Reject' }));
    expect(dbGetCommentById(ai.id)).toBeUndefined();
    expect(onClose).toHaveBeenCalled();
  });

  it('shows nothing for a thread the writer may not see', () => {
    grant({ canComment: true, seesAllComments: false });
    const theirs = comment({ authorUserId: 'ed' });
    renderInEnglish(<ThreadSheet commentId={theirs.id} editor={null} onClose={() => {}} onShow={() => {}} toast={() => {}} />);
    expect(screen.queryByTestId('mobile-thread-sheet')).toBeNull();
  });
});

describe('the thread sheet', () => {
  it('accepts an AI suggestion into the text and marks the note accepted', () => {
    const editor = makeTestEditor(sceneOf(paragraph('Boats at the quay.')));
    const ai = comment({ authorUserId: 'ai', authorName: 'AI', type: 'ai', aiStatus: 'pending', suggestedReplace: 'the wharf' });
    const markId = ai.id;
    // The note's mark on "the quay".
    const from = 10;
    editor.view.dispatch(editor.state.tr.addMark(from, from + 'the quay'.length, editor.schema.marks.comment.create({ id: markId })));
    const { sheet } = open(ai, editor);
    fireEvent.click(within(sheet).getByRole('button', { name: 'Accept' }));
    expect(editor.getText()).toBe('Boats at the wharf.');
    expect(dbGetCommentById(ai.id)?.aiStatus).toBe('accepted');
  });

  it('offers at most five members after "@", inserts the handle and stores the mention with the reply', async () => {
    const root = comment({ authorUserId: 'ed', type: 'todo' });
    const { sheet } = open(root);
    const field = within(sheet).getByPlaceholderText('Write a reply…') as HTMLTextAreaElement;
    fireEvent.change(field, { target: { value: 'Ask @an', selectionStart: 7 } });
    const options = await within(sheet).findAllByRole('option');
    expect(options.map((o) => o.textContent)).toHaveLength(5);
    expect(options.every((o) => o.textContent?.startsWith('@an'))).toBe(true);
    fireEvent.click(within(options[0]).getByRole('button'));
    await waitFor(() => expect(field.value).toBe('Ask @anna '));
    fireEvent.change(field, { target: { value: 'Ask @anna now', selectionStart: 13 } });
    fireEvent.keyDown(field, { key: 'Enter' });
    const reply = dbGetComments('p1').find((c) => c.parentId === root.id);
    expect(reply).toMatchObject({ body: 'Ask @anna now', type: 'todo', mentions: ['u-anna'], anchor: { quote: 'the quay' } });
    await waitFor(() => expect(within(sheet).getByText('Ask @anna now')).toBeTruthy());
    expect(within(sheet).getByText('1 replies')).toBeTruthy();
  });

  it('assigns the comment to a member who may be assigned, and unassigns it', async () => {
    const root = comment({ authorUserId: 'me' });
    const { sheet } = open(root);
    fireEvent.click(within(sheet).getByRole('button', { name: 'Assign' }));
    const menu = within(sheet).getByRole('menu');
    expect(within(menu).queryByText('avery')).toBeNull();
    fireEvent.click(within(menu).getByText('bea'));
    expect(dbGetCommentById(root.id)?.assigneeUserId).toBe('u-bea');
    await act(async () => {});
    fireEvent.click(within(sheet).getByRole('button', { name: 'Assign' }));
    fireEvent.click(within(sheet).getByRole('menuitem'));
    expect(dbGetCommentById(root.id)?.assigneeUserId).toBeUndefined();
  });
});
